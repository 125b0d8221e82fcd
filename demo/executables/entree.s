# Entry point of the clients' executables: the machine never runs them, it starts
# the mail-client stand-in in their place.
	.text
	.globl	debut
debut:
	ret

# Entry point of the test executables: they are only read, never run.
	.text
	.globl	debut
debut:
	ret

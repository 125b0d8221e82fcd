#pragma once
// Checks, before anything is read or written, that the machine's shared files can
// be read: the registry hives and the JSON stores, each with the shape it must
// have, the settings files and the journal, none of them a link or a special
// file. The stand-ins answer neutral values for a file they cannot read; the
// agent refuses to run on it instead.

namespace VerificationMachine {

// Throws ErreurAgent (exit code 2) naming the first file that cannot be read. A
// file that does not exist yet is fine. Nothing is written.
void Verifie();

// Before a command that changes the machine: throws ErreurAgent (exit code 2)
// unless the run markers can be written and read back, since a run without them
// could not be noticed when it is interrupted. The store is saved again as it is.
void VerifieMarqueurs();

// The module sets its run markers without looking at the answer: throws
// ErreurAgent (exit code 2) with the cause when the store refused a write in this
// process, so that the command stops before it does or says anything more on a
// wrong marker.
void VerifieMarqueursEcrits();

} // namespace VerificationMachine

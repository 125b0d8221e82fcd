#pragma once
// Checks, before anything is read or written, that the machine's shared files can
// be read: the registry hives and the JSON stores. The stand-ins answer neutral
// values for a file they cannot read; the agent refuses to run on it instead.

namespace VerificationMachine {

// Throws ErreurAgent (exit code 2) naming the first file that cannot be read. A
// file that does not exist yet is fine. Nothing is written.
void Verifie();

} // namespace VerificationMachine

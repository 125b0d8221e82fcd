#pragma once
// Exit codes of the agent, and the failure that ends a command with one of them.

#include <stdexcept>
#include <string>

enum CodeSortie : int {
    Reussite = 0,
    // The run did not complete: software absent, a step waits for the user, a step failed.
    Inachevee = 1,
    // Bad usage or input: unknown command or application, missing machine folder,
    // corrupt machine files, a module that is not a module.
    MauvaiseEntree = 2,
};

class ErreurAgent : public std::runtime_error {
public:
    ErreurAgent(const std::string& message, CodeSortie code_ = MauvaiseEntree)
        : std::runtime_error(message), code(code_) {}

    CodeSortie DonneCode() const { return code; }

private:
    CodeSortie code;
};

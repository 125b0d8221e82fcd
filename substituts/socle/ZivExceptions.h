#pragma once
// Exceptions of the toolkit's file classes.

#include "UniChaine.h"

#include <stdexcept>

namespace ziv::exceptions {

class OuvertureEchouee : public std::runtime_error {
public:
    OuvertureEchouee(const UniChaine& message, const UniChaine& explication)
        : std::runtime_error((message + " (" + explication + ")").PreteCString()), message_(message),
          explication_(explication) {}

    // What failed, with the path; and why.
    const UniChaine& Message() const { return message_; }
    const UniChaine& Explication() const { return explication_; }

private:
    UniChaine message_;
    UniChaine explication_;
};

} // namespace ziv::exceptions

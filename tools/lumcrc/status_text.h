// The library's status values as text for messages.
#pragma once

#include <string>

#include "lumee9.h"

namespace lumcrc {

// "lumStatusBadLength (-6)" and the like.
inline std::string statusText(LumStatus status) {
    // This text stays for a value that matches no case below; the number added at the end still
    // tells such values apart.
    const char* name = "unknown status";
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when LumStatus gains one.
    switch (status) {
        case lumStatusOk:
            name = "lumStatusOk";
            break;
        case lumStatusTableMismatch:
            name = "lumStatusTableMismatch";
            break;
        case lumStatusBadLength:
            name = "lumStatusBadLength";
            break;
        case lumStatusNullPointer:
            name = "lumStatusNullPointer";
            break;
        case lumStatusBadOffset:
            name = "lumStatusBadOffset";
            break;
        case lumStatusBadCrcWidth:
            name = "lumStatusBadCrcWidth";
            break;
        case lumStatusNoTableWarning:
            name = "lumStatusNoTableWarning";
            break;
    }
    return std::string(name) + " (" + std::to_string(status) + ")";
}

}  // namespace lumcrc

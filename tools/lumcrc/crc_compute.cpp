// liblumcrc's statuses as text for messages.
#include "crc_compute.h"

namespace lumcrc {

// The result is never empty, which callers rely on: finishPiece and outcomeOf store it as an error
// text, and an empty error there means success. They call it only for a status other than
// lumcrcStatusOk.
std::string crcStatusText(LumCrcStatus status) {
    const char* name = "unknown status";
    switch (status) {
        case lumcrcStatusOk:
            name = "lumcrcStatusOk";
            break;
        case lumcrcStatusNullPointer:
            name = "lumcrcStatusNullPointer";
            break;
        case lumcrcStatusBadWidth:
            name = "lumcrcStatusBadWidth";
            break;
        case lumcrcStatusBadParameter:
            name = "lumcrcStatusBadParameter";
            break;
        case lumcrcStatusUnknownName:
            name = "lumcrcStatusUnknownName";
            break;
        case lumcrcStatusBadModel:
            name = "lumcrcStatusBadModel";
            break;
        case lumcrcStatusBadIndex:
            name = "lumcrcStatusBadIndex";
            break;
        case lumcrcStatusBadLength:
            name = "lumcrcStatusBadLength";
            break;
        case lumcrcStatusBadBitOrder:
            name = "lumcrcStatusBadBitOrder";
            break;
    }
    // The number follows the name, so even a status the switch does not list can be told apart, as
    // "unknown status" with its value.
    return "liblumcrc: " + std::string(name) + " (" + std::to_string(status) + ")";
}

}  // namespace lumcrc

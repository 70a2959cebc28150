#pragma once
// The empty base of every event record, so listeners can be written once for
// any record.

namespace bc {

struct EventArgs {
    virtual ~EventArgs() = default;
};

}  // namespace bc

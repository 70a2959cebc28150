/*
 * Stores the one outcome of a request; done_ is the gate that both completions test before they
 * touch any other field.
 */
#include "platform/http/BasicHttpRequest.h"

namespace bc {

void BasicHttpRequest::succeed(long status, std::vector<std::uint8_t> body) {
    if (done_) return;
    done_ = true;
    status_ = status;
    body_ = std::move(body);
}

void BasicHttpRequest::fail(std::string error, long status, std::vector<std::uint8_t> body) {
    if (done_) return;
    done_ = true;
    failed_ = true;
    // A failed request thus never has an empty error text.
    error_ = error.empty() ? "failed" : std::move(error);
    status_ = status;
    body_ = std::move(body);
}

}  // namespace bc

#pragma once

#include <stdexcept>

namespace engine {

// A content file that cannot be used. what() reads "FILE:LINE:COLUMN: problem"
// (line and column where known), FILE relative to the content folder.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

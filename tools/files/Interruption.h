// Removing the new copy of an output file that a tool is writing when an interrupt ends the tool.
#pragma once

namespace tools {

// While one lives, SIGINT and SIGTERM, where they would end the process, end it as before but
// first remove the new copy that CopyMade was last told of. One that comes before the copy is
// named ends the process as soon as the copy is named, or when the guard goes. One guard at a
// time, around one replace_file.
class CopyRemovedOnInterrupt {
public:
    CopyRemovedOnInterrupt();
    ~CopyRemovedOnInterrupt();
    CopyRemovedOnInterrupt(const CopyRemovedOnInterrupt&) = delete;
    CopyRemovedOnInterrupt& operator=(const CopyRemovedOnInterrupt&) = delete;

    // What replace_file calls with the new copy's path as soon as the copy exists.
    static void CopyMade(const char* copy);
};

}  // namespace tools

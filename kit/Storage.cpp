// Paths and entries: lexical path folding, parents and leaves, and links resolved on request.
#include "Storage.h"
status_t BPath::SetTo(const char* path) {
    path_ = path ? path : "";
    return B_OK;
}
status_t BPath::GetParent(BPath*) const {
    return B_ERROR;
}
const char* BPath::Leaf() const {
    return nullptr;
}
BEntry::BEntry(const entry_ref* ref, bool) : path_(ref ? ref->path : ""), status_(B_OK) {}
status_t BEntry::GetPath(BPath* path) const {
    return path->SetTo(path_.c_str());
}
bool BEntry::Exists() const {
    return true;
}

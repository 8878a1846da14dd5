// The find-file search on disk: every native drawing with job information in a folder (and, when
// asked, in its sub-folders, depth first) that meets all the criteria.
#pragma once
#include <functional>
#include <string>

#include "documents/findcore.h"

struct NVFindSearch {
    const NVFindCriteria* criteria = nullptr;
    bool subFolders = false;
    // Called with each file found.
    std::function<void(const NVFindResult&)> found;
    // Called after each entry looked at; false stops the search (what was found stays found).
    std::function<bool()> keepGoing;
};

// Searches the folder (a full path, with or without its trailing backslash). A file that is not a
// native drawing, or whose job information cannot be read, is passed over; so are folders that
// cannot be listed. Returns false when the search was stopped.
bool NVSearchFolder(const std::string& folder, const NVFindSearch& search);

// The last-write date and time of a file in DOS form, local time; false when it cannot be had.
bool NVFileDosDateTime(const std::string& path, uint16_t* date, uint16_t* time);

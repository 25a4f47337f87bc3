// Names of the hashes in compiled data, from the ".hash" report that the
// conversion writes beside each ".ice" file ("<signed hash> <name>" lines).
#pragma once

#include "QC_Types.h"

#include <map>
#include <string>

// Hash to name from the report beside anIceName (empty when there is none).
std::map<u32, std::string> DataToolReadNames(const std::string& anIceName);
// The name of aHash, or "#" and its eight hex digits.
std::string DataToolNameOf(const std::map<u32, std::string>& aNames, u32 aHash);

// Loading a compiled data file that game data names: the name is confined to
// the data root (QF_Path::JoinConfined) before it is loaded, so data can
// never reach a file outside it.
#pragma once

class Ice;
class IceOwner;

// The loaded file of aName (relative to the data root), owned by the caller;
// null for a null or empty name, a refused name or a file that does not load
// (each logged where it is detected, an empty name silently).
[[nodiscard]] Ice* PLCO_LoadDataFile(const char* aName);
// The file named by the member aMember of aNode; a missing member is logged.
[[nodiscard]] Ice* PLCO_LoadNamedDataFile(const Ice* aNode, const char* aMember);
// The member aList of the file named by the member aMember of aNode; the
// file is loaded into aFileOut, which the caller keeps while it reads the
// list. Null (logged) when the file does not load or lacks the list.
const Ice* PLCO_LoadNamedDataList(const Ice* aNode, const char* aMember, const char* aList, IceOwner& aFileOut);

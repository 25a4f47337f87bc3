// ZadivCompiler: compiles one Zadiv data file into a ZadivNameSpace: the
// type files it includes are compiled into a fresh ZadivTypeManager, every
// top-level line instantiates a type, and references are checked once the
// whole file is read.
//
// The namespace receives the instances (it owns them); after a failure the
// instances already added stay in it and the caller discards it. Any thread,
// one compilation per namespace at a time. Errors go to ZadivLog with the
// file and line where they were found.
#pragma once

class ZadivInstanceIgnorer;
class ZadivNameSpace;

class ZadivCompiler
{
public:
	// Without an ignorer, undeclared types and members are errors; with one,
	// the ignorer decides whether they are skipped.
	[[nodiscard]] static bool Compile(ZadivNameSpace& aNameSpace, const char* aFileName, ZadivInstanceIgnorer* anIgnorer);
};

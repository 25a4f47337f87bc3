// PL3D_World_StandIn: the 3D world's model preloading (its template cache and
// its movie preloader) as the player view calls it while a match loads, until
// the view owns the visual world. It reads no file and answers as a cache
// that loads every model: each name is normalised as the template cache keys
// it (lower case, forward slashes), kept once, and counted as one read the
// first time it is asked for. A unit type's model set is kept by the type's
// name hash with the variants asked for, and loads its rep's "myModel"
// (none: nothing to load). The movie handed to the preloader
// is kept. Main thread only.
#pragma once

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "QC_Types.h"

#include <map>
#include <set>
#include <string>

class PL3D_World_StandIn
{
public:
	// Loads the model template once for the match; always true.
	bool PrecacheQRB(const char* aModel, bool /*aWreckFlag*/, bool /*aPhysicsFlag*/)
	{
		if (aModel && aModel[0])
			myModels.insert(Normalise(aModel));
		return true;
	}
	// Loads a unit type's model set with the variants of aVariantFlags;
	// always true.
	bool PrecacheModelSet(const PLCO_UnitType& aType, u32 aVariantFlags)
	{
		myModelSets[aType.GetNameHash()] = aVariantFlags;
		return PrecacheQRB(Ice::GetMemberValue(aType.GetRep(), "myModel", Ice::FAIL_SILENT), false, false);
	}
	void PreloadMovie(const char* aMovie) { myMovie = aMovie ? aMovie : ""; }

	// What was loaded: a model is in the cache; the number of templates read.
	bool IsLoaded(const char* aModel) const { return aModel && myModels.count(Normalise(aModel)) > 0; }
	u32 GetLoadCount() const { return u32(myModels.size()); }
	const std::string& GetPreloadedMovie() const { return myMovie; }
	// The variants a type's model set was loaded with, -1 when it was not.
	s64 GetModelSetVariants(u32 aTypeNameHash) const
	{
		const auto found = myModelSets.find(aTypeNameHash);
		return found == myModelSets.end() ? -1 : s64(found->second);
	}

	static std::string Normalise(const char* aModel)
	{
		std::string key(aModel);
		for (char& c : key)
			c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
		return key;
	}

private:
	std::set<std::string> myModels;
	std::map<u32, u32> myModelSets;
	std::string myMovie;
};

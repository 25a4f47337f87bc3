// PL3D_World_StandIn: the 3D world's model preloading (its template cache and
// its movie preloader) as the player view calls it while a match loads, until
// the view owns the visual world. It reads no file and answers as a cache
// that loads every model: each name is normalised as the template cache keys
// it (lower case, forward slashes), kept once, and counted as one read the
// first time it is asked for. A unit type's model set is its rep's
// "myRep.myModel" (none: nothing to load). The movie handed to the preloader
// is kept. Main thread only.
#pragma once

#include "Ice.h"
#include "QC_Types.h"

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
	// Loads a unit type's model set from its rep node with the variants of
	// aVariantFlags; always true.
	bool PrecacheModelSet(const Ice* aRep, u32 /*aVariantFlags*/)
	{
		return PrecacheQRB(Ice::GetMemberValue(aRep, "myModel", Ice::FAIL_SILENT), false, false);
	}
	void PreloadMovie(const char* aMovie) { myMovie = aMovie ? aMovie : ""; }

	// What was loaded: a model is in the cache; the number of templates read.
	bool IsLoaded(const char* aModel) const { return aModel && myModels.count(Normalise(aModel)) > 0; }
	u32 GetLoadCount() const { return u32(myModels.size()); }
	const std::string& GetPreloadedMovie() const { return myMovie; }

	static std::string Normalise(const char* aModel)
	{
		std::string key(aModel);
		for (char& c : key)
			c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
		return key;
	}

private:
	std::set<std::string> myModels;
	std::string myMovie;
};

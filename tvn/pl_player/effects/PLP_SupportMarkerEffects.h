// PLP_SupportMarkerEffects: which ground effect of the effect container
// belongs to which tactical-aid marker of the game ("SupportThingMarker",
// "SupportThingMarkerStopped"), so that each marker shows once and its effect
// goes when the marker stops. One list per player view, made with it and
// reachable through GetInstance while it exists (the latest made, until it
// goes).
//
// An entry's effect is the support weapon marker's id in the container (-1:
// none was made), not its address: an effect that ended by its lifetime is
// gone, and a later one may sit at its address. Remove moves the last entry
// into the removed one's place (the order is not kept) and deletes the
// effect when the container still holds it. Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class PLP_EffectContainer;

class PLP_SupportMarkerEffects
{
public:
	struct Entry
	{
		s32 myMarkerId = 0;
		s32 myEffectId = -1;
	};

	PLP_SupportMarkerEffects();
	~PLP_SupportMarkerEffects();
	PLP_SupportMarkerEffects(const PLP_SupportMarkerEffects&) = delete;
	PLP_SupportMarkerEffects& operator=(const PLP_SupportMarkerEffects&) = delete;

	static PLP_SupportMarkerEffects* GetInstance() { return ourInstance; }

	bool Contains(s32 aMarkerId) const;
	void Add(const Entry& anEntry);
	// The entry of aMarkerId out (nothing when none), its effect deleted from
	// aContainer (null: none) when still there.
	void Remove(s32 aMarkerId, PLP_EffectContainer* aContainer);

	s32 Count() const { return s32(myEntries.size()); }
	const Entry& GetAt(s32 anIndex) const { return myEntries[size_t(anIndex)]; }

private:
	static PLP_SupportMarkerEffects* ourInstance;

	std::vector<Entry> myEntries;
};

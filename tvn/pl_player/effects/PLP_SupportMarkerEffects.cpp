// PLP_SupportMarkerEffects: the tactical-aid markers' ground effects (see
// the header).
#include "PLP_SupportMarkerEffects.h"

#include "PLP_EffectContainer.h"
#include "PLP_SupportWeaponMarker.h"

PLP_SupportMarkerEffects* PLP_SupportMarkerEffects::ourInstance = nullptr;

PLP_SupportMarkerEffects::PLP_SupportMarkerEffects()
{
	ourInstance = this;
}

PLP_SupportMarkerEffects::~PLP_SupportMarkerEffects()
{
	// An older instance destroyed after a newer one was made must leave the newer one reachable,
	// so only the current instance clears the pointer.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool PLP_SupportMarkerEffects::Contains(s32 aMarkerId) const
{
	for (const Entry& entry : myEntries)
	{
		if (entry.myMarkerId == aMarkerId)
			return true;
	}
	return false;
}

void PLP_SupportMarkerEffects::Add(const Entry& anEntry)
{
	// Duplicates aren't looked for here, and Remove takes out just the first entry of an id, so
	// Contains has to be asked first to keep one entry per marker.
	myEntries.push_back(anEntry);
}

void PLP_SupportMarkerEffects::Remove(s32 aMarkerId, PLP_EffectContainer* aContainer)
{
	for (size_t i = 0; i < myEntries.size(); ++i)
	{
		if (myEntries[i].myMarkerId != aMarkerId)
			continue;
		// Read before the entry is overwritten by the last one.
		const s32 effectId = myEntries[i].myEffectId;
		myEntries[i] = myEntries.back();
		myEntries.pop_back();
		if (!aContainer || effectId < 0)
			return;
		for (PLP_Effect* effect : aContainer->GetEffects())
		{
			// The kind is tested before the cast, because other kinds of effect in the same array
			// have no marker id.
			if (effect->GetKind() == PLP_Effect::KIND_SUPPORT_WEAPON_MARKER &&
				static_cast<const PLP_SupportWeaponMarker*>(effect)->GetId() == effectId)
			{
				aContainer->DeleteEffect(effect);
				return;
			}
		}
		return;
	}
}

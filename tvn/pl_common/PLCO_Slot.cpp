/*
 * Builds the slots of a building for four orientations from one reading of the file. Create lets
 * Init fill orientation 0 and then has RotateFrom derive each further one from the one before, so
 * they must be made in ascending order. A failure at any step discards the whole object, so a
 * caller never gets one with some orientations missing.
 */
#include "PLCO_Slot.h"

#include "PLCO_SlotScene.h"
#include "ParseTool.h"
#include "QC_Debug.h"

#include <cmath>

namespace
{
	// Indexed by Side. The order is also the one in which a quarter turn moves the sides, which
	// RotateFrom relies on; both must change together.
	const char* const ourSideNames[PLCO_Slot::NUM_SIDES] = {"Z+", "X-", "Z-", "X+"};
}

PLCO_Slot::RotatedRep::RotatedRep()
	: mySlotsPerSide(0)
	, mySizeX(0.0f)
	, mySizeY(0.0f)
	, mySizeZ(0.0f)
	, myMarkerHeight(0.0f)
{
	for (QC_GrowingArray<QC_Vector3f>& side : mySides)
		side.Init(0, 4);
}

bool PLCO_Slot::RotatedRep::Init(const char* aFileName)
{
	ParseTool tool;
	if (!tool.Open(aFileName))
	{
		QC_ERROR("PLCO_Slot::RotatedRep::Init(): failed to open slot file '%s'", aFileName);
		return false;
	}

	QC_Vector3f minimum;
	QC_Vector3f maximum;
	QC_Str<char> name;
	while (PLCO_SlotScene::NextNull(tool, name))
	{
		float values[3];
		// The position is required before the name is looked at, so even a null with an unknown
		// name fails the file when it has none.
		if (!PLCO_SlotScene::ReadKeys(tool, values, 3))
		{
			QC_ERROR("PLCO_Slot::RotatedRep::Init(): null '%s' lacks its position in slot file '%s'", name.GetText(), aFileName);
			return false;
		}
		QC_Vector3f position(values[0], values[1], values[2]);
		bool sideFlag = false;
		// Slots keep the order of the file within their side.
		for (s32 side = 0; side < NUM_SIDES && !sideFlag; ++side)
		{
			if (!PLCO_SlotScene::NameIs(name, ourSideNames[side]))
				continue;
			sideFlag = true;
			if (!mySides[side].Add(position))
			{
				QC_ERROR("PLCO_Slot::RotatedRep::Init(): no room for slot in slot file '%s'", aFileName);
				return false;
			}
		}
		if (sideFlag)
			continue;
		if (PLCO_SlotScene::NameIs(name, "MIN"))
			minimum = position;
		else if (PLCO_SlotScene::NameIs(name, "MAX"))
			maximum = position;
		else if (PLCO_SlotScene::NameIs(name, "MARKER"))
			myMarkerHeight = position.y;
	}

	// Sides without slots are allowed: counts of 3, 0, 3, 0 give 3 per side, while 3, 0, 2, 0 is
	// refused. Users must therefore check that a side has slots before indexing it by this count.
	mySlotsPerSide = 0;
	for (const QC_GrowingArray<QC_Vector3f>& side : mySides)
	{
		if (side.Count() == 0)
			continue;
		if (mySlotsPerSide == 0)
			mySlotsPerSide = side.Count();
		else if (side.Count() != mySlotsPerSide)
		{
			QC_ERROR("PLCO_Slot::RotatedRep::Init(): mismatched slot count in slot file '%s'", aFileName);
			return false;
		}
	}
	if (mySlotsPerSide == 0)
	{
		QC_ERROR("PLCO_Slot::RotatedRep::Init(): no slots in slot file '%s'", aFileName);
		return false;
	}

	// Equal bounds are refused too, so a size of 0 does not get through.
	if (maximum.x <= minimum.x)
	{
		QC_ERROR("PLCO_Slot::RotatedRep::Init(): max.x (%.1f) <= min.x (%.1f) in slot file '%s'", maximum.x, minimum.x, aFileName);
		return false;
	}
	if (maximum.y <= minimum.y)
	{
		QC_ERROR("PLCO_Slot::RotatedRep::Init(): max.y (%.1f) <= min.y (%.1f) in slot file '%s'", maximum.y, minimum.y, aFileName);
		return false;
	}
	if (maximum.z <= minimum.z)
	{
		QC_ERROR("PLCO_Slot::RotatedRep::Init(): max.z (%.1f) <= min.z (%.1f) in slot file '%s'", maximum.z, minimum.z, aFileName);
		return false;
	}
	mySizeX = maximum.x - minimum.x;
	mySizeY = maximum.y - minimum.y;
	mySizeZ = maximum.z - minimum.z;
	return true;
}

// aPrevious must be another object, since the target sides are cleared while its sides are still
// being read. On failure this one is left partly filled.
bool PLCO_Slot::RotatedRep::RotateFrom(const RotatedRep& aPrevious)
{
	// A quarter turn about y: each side's slots pass to the next side.
	const float angle = -1.5707964f;
	const float cosine = std::cos(angle);
	const float sine = std::sin(angle);
	for (s32 side = 0; side < NUM_SIDES; ++side)
	{
		const QC_GrowingArray<QC_Vector3f>& from = aPrevious.mySides[side];
		QC_GrowingArray<QC_Vector3f>& to = mySides[(side + 1) % NUM_SIDES];
		to.Clear();
		to.Init(from.Count(), 4);
		for (s32 index = 0; index < from.Count(); ++index)
		{
			const QC_Vector3f& p = from[index];
			// With a cosine of about 0 and a sine of -1, (x, y, z) becomes (-z, y, x): a Z+ slot
			// at (2, 0, 5) lands at (-5, 0, 2), on X-.
			if (!to.Add(QC_Vector3f(p.x * cosine + p.z * sine, p.y, p.z * cosine - p.x * sine)))
				return false;
		}
	}
	mySlotsPerSide = aPrevious.mySlotsPerSide;
	// The footprint turns as well: 4 by 10 becomes 10 by 4, while the heights stay.
	mySizeX = aPrevious.mySizeZ;
	mySizeY = aPrevious.mySizeY;
	mySizeZ = aPrevious.mySizeX;
	myMarkerHeight = aPrevious.myMarkerHeight;
	return true;
}

PLCO_Slot* PLCO_Slot::Create(const char* aFileName)
{
	const char* fileName = aFileName ? aFileName : "";
	PLCO_Slot* slot = new PLCO_Slot();
	slot->myFileName = fileName;
	bool okFlag = slot->myReps[0].Init(fileName);
	for (s32 orientation = 1; okFlag && orientation < ourNumOrientations; ++orientation)
		okFlag = slot->myReps[orientation].RotateFrom(slot->myReps[orientation - 1]);
	if (!okFlag)
	{
		delete slot;
		return nullptr;
	}
	return slot;
}

// The result points into this object and is valid only as long as it lives.
const PLCO_Slot::RotatedRep* PLCO_Slot::GetRep(s32 anOrientation) const
{
	if (anOrientation < 0 || anOrientation >= ourNumOrientations)
		return nullptr;
	return &myReps[anOrientation];
}

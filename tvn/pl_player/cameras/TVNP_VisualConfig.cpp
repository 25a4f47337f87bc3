/*
 * Fills the one shared configuration from an Ice definitions file. Reload picks the file name from
 * the game data, loads it and passes the right node to ReadDefinitions, which overwrites the
 * colours and sizes through the small helpers here. A member missing from a loaded file therefore
 * becomes 0 and doesn't keep its earlier value. A successful read also frees the custom colour
 * entries and clears the swap flag, so both have to be set again afterwards if still wanted.
 */
#include "TVNP_VisualConfig.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QC_Debug.h"

#include <cstdio>

namespace
{
	void locReadSize(const Ice* aNode, const char* aName, TVNP_VisualConfig::MarkerSize& aSize)
	{
		const Ice* group = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		const Ice* small = Ice::GetMember(group, "mySmallSize", Ice::FAIL_SILENT);
		const Ice* big = Ice::GetMember(group, "myBigSize", Ice::FAIL_SILENT);
		aSize.mySmallSize = small ? Ice::GetValueFloat(small) : 0.0f;
		aSize.myBigSize = big ? Ice::GetValueFloat(big) : 0.0f;
	}

	u32 locColor(const Ice* aNode, const char* aName)
	{
		return TVNP_VisualConfig::ReadColor(Ice::GetMember(aNode, aName, Ice::FAIL_SILENT));
	}

	void locReadSet(const Ice* aNode, const char* aName, TVNP_VisualConfig::ColorSet& aSet)
	{
		const Ice* group = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		aSet.myDiscreteColor = locColor(group, "myDiscreteColor");
		aSet.myStandardColor = locColor(group, "myStandardColor");
		aSet.myHighlightColor = locColor(group, "myHighlightColor");
	}
}

TVNP_VisualConfig& TVNP_VisualConfig::GetInstance()
{
	static TVNP_VisualConfig ourConfig;
	return ourConfig;
}

u32 TVNP_VisualConfig::ReadColor(const Ice* aNode)
{
	auto part = [aNode](const char* aName) {
		const Ice* member = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		return member ? u32(Ice::GetValueInt(member)) : 0u;
	};
	// Alpha 255, red 16, green 32 and blue 48 give 0xFF102030. Parts aren't masked, so each has to
	// lie in 0 to 255: a blue of 256 would set the lowest bit of green.
	return (part("myA") << 24) | (part("myR") << 16) | (part("myG") << 8) | part("myB");
}

bool TVNP_VisualConfig::Reload()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const char* file = Ice::GetMemberValue(directory ? directory->GetDataRoot() : nullptr,
		myAlternativeFlag ? "myPlayState.myAlternativeVisualConfigDefinitionsFile" : "myPlayState.myVisualConfigDefinitionsFile",
		Ice::FAIL_SILENT);
	// A missing or empty name counts as a failed load; leaving before ReadDefinitions is what
	// keeps the old values.
	Ice* root = file && file[0] ? Ice::Create(file) : nullptr;
	if (!root)
	{
		QC_ERROR("Could not reload visual config.");
		return false;
	}
	// The file holds one instance of type "VisualConfig".
	const Ice* first = Ice::GetMemberAtIndex(root, 0);
	// If the first member isn't of that type, the root itself is taken as the node that holds the
	// definitions.
	ReadDefinitions(first && Ice::IsType(first, "VisualConfig") ? first : root);
	Ice::Delete(root);
	return true;
}

void TVNP_VisualConfig::ReadDefinitions(const Ice* aNode)
{
	locReadSize(aNode, "mySelfUnitMarkerSize", mySelfUnitMarkerSize);
	locReadSize(aNode, "myFriendlyUnitMarkerSize", myFriendlyUnitMarkerSize);
	locReadSize(aNode, "myEnemyUnitMarkerSize", myEnemyUnitMarkerSize);
	locReadSet(aNode, "mySelfPlayerColors", mySelfPlayerColors);
	locReadSet(aNode, "myFriendlyPlayerColors", myFriendlyPlayerColors);
	locReadSet(aNode, "myEnemyPlayerColors", myEnemyPlayerColors);
	locReadSet(aNode, "mySecondEnemyPlayerColors", mySecondEnemyPlayerColors);
	locReadSet(aNode, "myNeutralPlayerColors", myNeutralPlayerColors);
	myFriendlyCommandPointColor = locColor(aNode, "myFriendlyCommandPointColor");
	myEnemyCommandPointColor = locColor(aNode, "myEnemyCommandPointColor");
	mySecondEnemyCommandPointColor = locColor(aNode, "mySecondEnemyCommandPointColor");
	myNeutralCommandPointColor = locColor(aNode, "myNeutralCommandPointColor");
	for (u32 i = 0; i < NUM_CUSTOM_COLORS; ++i)
	{
		char name[32];
		// Gives myCustomColors0 to myCustomColors7, 15 characters and the terminator, which fits
		// the buffer.
		std::snprintf(name, sizeof(name), "myCustomColors%u", i);
		locReadSet(aNode, name, myCustomColors[i]);
	}
	myHighlightedUnitMinimapColor = locColor(aNode, "myHighlightedUnitMinimapColor");
	myProjectileMinimapColor = locColor(aNode, "myProjectileMinimapColor");
	myAttackedUnitMinimapColor = locColor(aNode, "myAttackedUnitMinimapColor");
	myHealthAbove75Color = locColor(aNode, "myHealthAbove75Color");
	myHealthAbove50Color = locColor(aNode, "myHealthAbove50Color");
	myHealthAbove25Color = locColor(aNode, "myHealthAbove25Color");
	myHealthBelow25Color = locColor(aNode, "myHealthBelow25Color");
	myVOIPColor = locColor(aNode, "myVOIPColor");
	// Has to follow the reading of mySelfPlayerColors above, or the copies would hold the previous
	// file's colours.
	mySelfDiscreteColorCopy = mySelfPlayerColors.myDiscreteColor;
	mySelfHighlightColorCopy = mySelfPlayerColors.myHighlightColor;
	// Free entries are marked with -1 because 0 is a valid player slot.
	for (auto& entry : myEntries)
		entry[0] = entry[1] = -1;
	myColorSwapFlag = false;
}

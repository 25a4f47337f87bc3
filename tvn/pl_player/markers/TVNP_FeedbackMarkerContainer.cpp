/*
 * Builds the marker types from their data nodes and then reuses a pool of hidden model instances
 * to put markers on the ground. Create reads each type and makes its first pair of instances. The
 * show calls pick an index, by restarting at 0 or by searching for a free one, and
 * PrivShowInstance grows the pool if needed, then places, tints and reveals that instance. Index i
 * means the same pair in both instance arrays, so they must stay equally long. The strategic map
 * flag picks the array that is searched and shown, while hiding covers both.
 */
#include "TVNP_FeedbackMarkerContainer.h"

#include "PLP_EffectContext.h"
#include "PLP_GenericModel.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PLCO_SupportThing.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_MainObject.h"

#include <cmath>

// Must stay in the order of the Type enum: Create fills myTypes[i] from the member named at i, so
// index 4 (DENIED) reads "myDeniedMarker".
const char* const TVNP_FeedbackMarkerContainer::ourMemberNames[NUM_TYPES] = {
	"myMoveMarker",
	"myMoveDirectionMarker",
	"myMoveFollowMarker",
	"myMoveQueueMarker",
	"myDeniedMarker",
	"myAttackMarker",
	"myAttackPositionMarker",
	"myAttackBuildingMarker",
	"myEnterUnitMarker",
	"myEnterBuildingMarker",
	"myTAPlacedMarker",
	"myRepairMarker",
	"myLaybridgeMarker",
	"myLoadPickupSpotMarker",
	"myVisualCoverPositionPreviewMarker",
};

namespace
{
	// A missing member reads as 0 instead of failing, so every number of a marker node is
	// optional.
	f32 locMarkerFloat(const Ice* aNode, const char* aName)
	{
		const Ice* member = Ice::GetMember(aNode, aName, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	std::string locMarkerText(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text ? text : "";
	}

	// The caller owns the result. Null means that no model could be made; a model without a
	// representation is still returned.
	PLP_GenericModel* locMarkerInstance(const PLP_EffectContext& aContext, const std::string& aFile, bool aMegaMapFlag)
	{
		PLP_GenericModel::Description description;
		description.myModelFile = aFile.c_str();
		description.myDirection = QC_Vector3f(0.0f, 0.0f, 1.0f);
		PLP_GenericModel* model = PLP_GenericModel::Create(aContext, description);
		if (!model)
			return nullptr;
		if (PL3D_Rep* rep = model->GetRep())
		{
			// Made hidden: an instance shows only when a marker is put up.
			rep->SetVisible(false);
			if (aMegaMapFlag)
				rep->myFlags |= PL3D_Rep::FLAG_MEGAMAP;
		}
		return model;
	}
}

TVNP_FeedbackMarkerContainer::TVNP_FeedbackMarkerContainer(const PLP_EffectContext& aContext) : myContext(aContext) {}

TVNP_FeedbackMarkerContainer::~TVNP_FeedbackMarkerContainer()
{
	for (MarkerType& type : myTypes)
	{
		for (PLP_GenericModel* instance : type.myWorldInstances)
			delete instance;
		for (PLP_GenericModel* instance : type.myMegaMapInstances)
			delete instance;
	}
}

TVNP_FeedbackMarkerContainer* TVNP_FeedbackMarkerContainer::Create(const Ice* aData, const PLP_EffectContext& aContext)
{
	if (!aData)
	{
		QC_ERROR("Cannot initialize feedback markers.");
		return nullptr;
	}
	// Both failure paths below delete the container, whose destructor also frees the instances
	// that earlier types already made.
	TVNP_FeedbackMarkerContainer* container = new TVNP_FeedbackMarkerContainer(aContext);
	for (u32 i = 0; i < NUM_TYPES; ++i)
	{
		const Ice* node = Ice::GetMember(aData, ourMemberNames[i], Ice::FAIL_SILENT);
		if (!node)
		{
			QC_ERROR("DESIGNTEAM: Missing feedback marker '%s'", ourMemberNames[i]);
			delete container;
			return nullptr;
		}
		if (!container->PrivReadType(container->myTypes[i], node))
		{
			delete container;
			return nullptr;
		}
	}
	return container;
}

// False only when a visual world exists and the first pair cannot be made; a disabled type still
// counts as read.
bool TVNP_FeedbackMarkerContainer::PrivReadType(MarkerType& aType, const Ice* aNode)
{
	aType.myModelFile = locMarkerText(aNode, "myMarkerMRB");
	aType.myMegaMapModelFile = locMarkerText(aNode, "myMarkerMRBMegaMap");
	// Must come before the first PrivGrow, which makes a strategic map instance from this file for
	// every pair.
	if (aType.myMegaMapModelFile.empty())
		aType.myMegaMapModelFile = aType.myModelFile;
	aType.myColor = PLCO_SupportThing::ReadColor(Ice::GetMember(aNode, "myColor", Ice::FAIL_SILENT));
	aType.myCoverColor = PLCO_SupportThing::ReadColor(Ice::GetMember(aNode, "myCoverColor", Ice::FAIL_SILENT));
	aType.myFadeOutTime = locMarkerFloat(aNode, "myFadeOutTime");
	aType.myRadiusOffset = locMarkerFloat(aNode, "myRadiusOffset");
	aType.myHeightOffset = locMarkerFloat(aNode, "myHeightOffset");
	aType.myBlinkTime = locMarkerFloat(aNode, "myBlinkTime");
	aType.myBlinkFrequency = locMarkerFloat(aNode, "myBlinkFrequency");
	aType.myBlinkAlpha = locMarkerFloat(aNode, "myBlinkAlpha");
	aType.myEnabledFlag = !aType.myModelFile.empty();
	if (!aType.myEnabledFlag)
		return true;
	// Without a visual world no instance can be had: the type shows nothing.
	if (!myContext.myWorld)
		return true;
	// Making pair 0 now lets a model that cannot be created fail Create instead of the first
	// order.
	return PrivGrow(aType, 0);
}

// With one pair present and index 2 asked for, the loop adds two pairs. Pairs finished before a
// failure are kept.
bool TVNP_FeedbackMarkerContainer::PrivGrow(MarkerType& aType, u32 anIndex)
{
	if (!myContext.myWorld)
		return false;
	while (aType.myWorldInstances.size() <= anIndex)
	{
		PLP_GenericModel* world = locMarkerInstance(myContext, aType.myModelFile, false);
		if (!world)
			return false;
		PLP_GenericModel* megaMap = locMarkerInstance(myContext, aType.myMegaMapModelFile, true);
		if (!megaMap)
		{
			// The world instance is not in its array yet, so it is freed here; pushing it alone
			// would leave the arrays unequal.
			delete world;
			return false;
		}
		aType.myWorldInstances.push_back(world);
		aType.myMegaMapInstances.push_back(megaMap);
	}
	return true;
}

bool TVNP_FeedbackMarkerContainer::PrivIsFree(const PLP_GenericModel* anInstance)
{
	const PL3D_Rep* rep = anInstance ? anInstance->GetRep() : nullptr;
	// A faded-away instance is free again, or every show that does not
	// restart would add one more for good.
	return !rep || !rep->IsVisibleFlag() || (rep->myFadeSpeed == 0.0f && rep->GetAlpha() == 0);
}

u32 TVNP_FeedbackMarkerContainer::FirstFreeInstance(u32 aType) const
{
	if (aType >= NUM_TYPES)
		return 0;
	const MarkerType& type = myTypes[aType];
	const std::vector<PLP_GenericModel*>& instances = myStrategicMapOpenFlag ? type.myMegaMapInstances : type.myWorldInstances;
	for (u32 i = 0; i < instances.size(); ++i)
		if (PrivIsFree(instances[i]))
			return i;
	// One past the end asks PrivShowInstance to grow: with three instances in use this gives 3,
	// and a fourth pair is made.
	return u32(instances.size());
}

void TVNP_FeedbackMarkerContainer::PrivShowInstance(MarkerType& aType, u32 anIndex, const Entry& anEntry)
{
	// Set before growing, so the type counts as showing for its fade-out time even if no instance
	// could be made.
	aType.myExpiryTime = QI_Time::ourCurrentTime + aType.myFadeOutTime;
	if (!PrivGrow(aType, anIndex))
		return;
	const bool megaMapFlag = myStrategicMapOpenFlag;
	PLP_GenericModel* instance = megaMapFlag ? aType.myMegaMapInstances[anIndex] : aType.myWorldInstances[anIndex];
	PL3D_Rep* rep = instance->GetRep();
	if (!rep)
		return;
	const f32 position[3] = {anEntry.myPosition.x, anEntry.myPosition.y + aType.myHeightOffset, anEntry.myPosition.z};
	rep->SetPosition(position);
	const f32 direction[3] = {std::sin(anEntry.myHeading), 0.0f, std::cos(anEntry.myHeading)};
	rep->SetDirection(direction);
	// Radius 20 with an offset of -2 gives scale 18. At 0 or below, a reused instance keeps the
	// scale it had.
	const f32 scale = aType.myRadiusOffset + anEntry.myRadius;
	if (scale > 0.0f)
	{
		const f32 scales[3] = {scale, scale, scale};
		(void)rep->SetScale(scales);
	}
	(void)rep->FadeOut(false, aType.myFadeOutTime);
	// The cover colour applies in the world only; on the strategic map a cover entry gets the
	// plain colour.
	const u32 color = anEntry.myCoverFlag && !megaMapFlag ? aType.myCoverColor : aType.myColor;
	if (rep->myModel)
	{
		rep->myModel->SetColor(color, -1);
		rep->myFlags |= PL3D_Rep::FLAG_ACTIVE;
	}
	// A reused instance may have faded to alpha 0, and the visible flag alone would not bring it
	// back.
	rep->SetAlpha(255);
	rep->SetVisible(true);
}

void TVNP_FeedbackMarkerContainer::ShowMarker(u32 aType, bool aRestartFlag, const QC_Vector3f& aPosition, f32 aRadius, f32 aHeading,
	bool aCoverFlag)
{
	if (!IsEnabled(aType))
		return;
	Entry entry;
	entry.myPosition = aPosition;
	entry.myRadius = aRadius;
	entry.myHeading = aHeading;
	entry.myCoverFlag = aCoverFlag;
	u32 index = 0;
	if (aRestartFlag)
		HideAll(aType);
	else
		index = FirstFreeInstance(aType);
	PrivShowInstance(myTypes[aType], index, entry);
}

// An empty list with the restart flag just clears the type.
void TVNP_FeedbackMarkerContainer::ShowMarkers(u32 aType, bool aRestartFlag, const std::vector<Entry>& someEntries)
{
	if (!IsEnabled(aType))
		return;
	if (aRestartFlag)
		HideAll(aType);
	// The free search runs again for each entry because the previous one has just taken an
	// instance. With 0 and 2 showing and 1 hidden, two entries go to 1 and then to a new 3.
	for (u32 i = 0; i < someEntries.size(); ++i)
		PrivShowInstance(myTypes[aType], aRestartFlag ? i : FirstFreeInstance(aType), someEntries[i]);
}

void TVNP_FeedbackMarkerContainer::HideAll(u32 aType)
{
	if (aType >= NUM_TYPES)
		return;
	MarkerType& type = myTypes[aType];
	type.myExpiryTime = 0.0f;
	// Both arrays are cleared because the strategic map may have opened or closed since the
	// markers were put up.
	for (std::vector<PLP_GenericModel*>* instances : {&type.myWorldInstances, &type.myMegaMapInstances})
		for (PLP_GenericModel* instance : *instances)
			if (PL3D_Rep* rep = instance ? instance->GetRep() : nullptr)
				rep->SetVisible(false);
}

bool TVNP_FeedbackMarkerContainer::IsShowing(u32 aType) const
{
	// The end is inclusive: a marker shown at time 10 with a fade-out time of 2 still counts at
	// 12.
	return aType < NUM_TYPES && !(myTypes[aType].myExpiryTime < QI_Time::ourCurrentTime);
}

// Pulses only the representation passed in; the container's own instances and expiry times stay as
// they are.
void TVNP_FeedbackMarkerContainer::BlinkModel(u32 aType, PL3D_Rep* aRep) const
{
	if (aType >= NUM_TYPES || !aRep)
		return;
	const MarkerType& type = myTypes[aType];
	if (type.myBlinkTime > 0.0f)
		aRep->SetAlphaPulse(true, type.myBlinkAlpha, type.myBlinkFrequency, type.myBlinkTime);
}

/*
 * Walks the mission's prop instances, keeps those that resolve to a usable building, and stores
 * them as flat lists for the terrain computation. Load fills the three lists and FillSource then
 * lends out their raw pointers, so Load has to come first and the lists must not change while the
 * source is in use. Load appends without clearing, so a second call adds to what the first one
 * read.
 */
#include "PL_CAI_TerrainBuildingData.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_SlotFile.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_GameObject_Destroyable_Path.h"
#include "TVNG_GameObject_Static.h"
#include "TVNO_PathingHull.h"
#include "TVNO_PropTypeSet.h"

#include <cstring>
#include <memory>

namespace
{
	// Tells a real file name from the ways the data can say "none": null, empty or the text
	// "<empty>".
	bool locNamed(const char* aText)
	{
		return aText && aText[0] && std::strcmp(aText, "<empty>") != 0;
	}
}

bool PL_CAI_TerrainBuildingData::Load(const PLCO_MissionInfo& aMission, const TVNO_BuildingTypeSet& aTypes)
{
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		const Ice* instances = aMission.GetPropInstances(layer);
		const u32 count = Ice::GetNumMembers(instances, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* instance = Ice::GetMemberAtIndex(instances, i);
			const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
			const Ice* typeData = aMission.GetPropTypeByHash(QC_HashString(typeName ? typeName : ""));
			if (!typeData)
			{
				QC_ERROR("Failed to find building type data '%s'", typeName ? typeName : "");
				return false;
			}
			const char* physModel = Ice::GetMemberValue(typeData, "myPhysModel", Ice::FAIL_SILENT);
			// Props without these files are passed over quietly; only an unknown type ends the
			// load.
			if (!locNamed(physModel) || !locNamed(Ice::GetMemberValue(typeData, "mySlotFile", Ice::FAIL_SILENT)))
				continue;
			// The deleter frees the tree on every way out of this pass, including the continue
			// below. The hull is declared later and so is destroyed first.
			std::unique_ptr<Ice, void (*)(Ice*)> description(PLCO_LoadDataFile(physModel), [](Ice* aTree) { Ice::Delete(aTree); });
			std::unique_ptr<TVNO_PathingHull> hull(
				description ? TVNO_PathingHull::Create(TVNG_GameObject_Destroyable_Path::PhysicsDescriptionOf(description.get())) : nullptr);
			const TVNO_BuildingType* slotSet = aTypes.FindBuildingType(Ice::GetName(typeData));
			const PLCO_SlotFile* slots = slotSet ? slotSet->GetSlots() : nullptr;
			// The count test also guards the read of slot 0 below.
			if (!hull || !slots || slots->GetSlots().Count() == 0)
				continue;
			QC_Vector3f position;
			QC_Vector3f angles;
			Ice::GetPositionAndHPB(instance, position, angles);
			const f32 heading = TVNG_GameObject_Static::MapRadians(angles).x;
			const s32 id = s32(Ice::GetName(instance));
			// Records and slots are pushed together, so index i means the same building in both;
			// FillSource passes one count for the two.
			myRecords.push_back({u32(id), position, 0});
			mySlots.push_back(slots->GetSlots()[0].myPosition);
			for (const TVNO_PathingHull::Box& box : hull->myBoxes)
			{
				QC_Vector2f corners[4];
				TVNG_GameObject_Destroyable_Path::BoxFootprintCorners(box, position, heading, corners);
				PL_CAI_BuildingFootprint footprint = {};
				for (s32 k = 0; k < 4; ++k)
				{
					footprint.myCorners[k][0] = corners[k].x;
					footprint.myCorners[k][1] = corners[k].y;
				}
				std::memcpy(footprint.myFlags, box.myLayerFlags, sizeof(footprint.myFlags));
				// A hull can give several footprints, so each carries the building's id instead of
				// relying on its index.
				footprint.myBuildingId = id;
				myFootprints.push_back(footprint);
			}
		}
	}
	return true;
}

void PL_CAI_TerrainBuildingData::FillSource(PL_CAI_TerrainSource& aSource) const
{
	aSource.myBuildings = myRecords.data();
	aSource.myBuildingSlots = mySlots.data();
	aSource.myBuildingCount = s32(myRecords.size());
	aSource.myFootprints = myFootprints.data();
	aSource.myFootprintCount = s32(myFootprints.size());
}

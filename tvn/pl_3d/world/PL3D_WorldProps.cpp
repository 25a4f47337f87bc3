// Props and their parts: CreateProp makes a prop's representation and, from
// the named entries of its model, its wreck parts, slot parts and add-on
// props; the prop is listed in the world cell of its position, with the
// large props, or with the props of class 10. And the world's step of the
// fading representations.
#include "PL3D_World.h"
#include "PL3D_ErrorScope.h"
#include "PL3D_ExplosionDebris.h"
#include "PL3D_WorldLod.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_PropEntries.h"
#include "PL3D_Rep.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace
{
	// The rows of a 3 x 3 matrix as plain floats and back.
	void locRows(const QC_Matrix33& aMatrix, f32 aRowsOut[3][3])
	{
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				aRowsOut[r][c] = aMatrix.m[r][c];
	}

	// The part's rotation R(entry angles) then the owner's, and the owner's
	// position plus the entry's offset turned by the owner's rotation.
	void locPlace(const PL3D_PartEntry& anEntry, const f32 anOwnerRows[3][3], const f32 anOwnerPosition[3],
		f32 aRowsOut[3][3], f32 aPositionOut[3])
	{
		// The entry's angles are applied first and the owner's rotation on top, so the part keeps
		// its pose relative to the owner however the owner is turned.
		f32 local[3][3];
		PL3D_HPBRotation(anEntry.myAngles[0], anEntry.myAngles[1], anEntry.myAngles[2], local);
		PL3D_CombineRotations(local, anOwnerRows, aRowsOut);
		f32 offset[3];
		// The offset is turned by the owner's rotation alone. Changing an entry's angles therefore
		// spins the part where it stands and does not move it.
		PL3D_RotateOffset(anEntry.myOffset, anOwnerRows, offset);
		for (s32 k = 0; k < 3; ++k)
			aPositionOut[k] = anOwnerPosition[k] + offset[k];
	}

	// Wraps a placed model in a new representation that starts in STND. It enters no list here:
	// the caller owns it and must hand it on or delete it, as CreateWreckPart does when a bone is
	// missing.
	PL3D_Rep* locPartRep(QR_MainObject* aModel, const PL3D_PartEntry& anEntry, PL3D_Rep::Kind aKind)
	{
		PL3D_Rep* rep = new PL3D_Rep(aKind);
		rep->SetModel(aModel);
		// The scale counts only when all three factors are positive. An entry with 2, 0, 2 is
		// ignored as a whole and the representation keeps the size it had.
		if (anEntry.myScale[0] > 0.0f && anEntry.myScale[1] > 0.0f && anEntry.myScale[2] > 0.0f)
			(void)rep->SetScale(anEntry.myScale);
		rep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
		rep->RefreshFlags();
		return rep;
	}

	// Turns a missing member into an empty string, so callers can compare the text or test its
	// first character without a null check. CreateAddonRep passes its node in before testing it
	// for null.
	const char* locText(const Ice* aNode, const char* aMember)
	{
		const char* text = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		return text ? text : "";
	}

	// The template of a table member's model ("myQRB") and where the part
	// stands by the owner's rotation and position; null when the model
	// cannot be had.
	QR_TemplateObject* locPartTemplate(const Ice* aMember, const PL3D_PartEntry& anEntry, const QC_Matrix33& aRotation,
		const f32 (&aPosition)[3], f32 aRowsOut[3][3], f32 aPositionOut[3])
	{
		// On success the caller holds a template reference and must release it once the model is
		// placed and the template has been read. The two outputs are written only in that case.
		QR_TemplateObject* found = QR_TemplateObject::GetTemplate(locText(aMember, "myQRB"), QR_LOADFLAG_ALL);
		if (!found)
			return nullptr;
		f32 ownerRows[3][3];
		locRows(aRotation, ownerRows);
		locPlace(anEntry, ownerRows, aPosition, aRowsOut, aPositionOut);
		return found;
	}

	// The add-on of that name: the first group of the add-on props file (or
	// of the script models, searched first) with a member of that name.
	const Ice* locFindAddon(const char* aName)
	{
		// No current mission, a null name and an empty name all give null, which CreateAddonRep
		// turns into no add-on.
		const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
		return mission && aName && *aName ? mission->FindScriptModel(aName) : nullptr;
	}

	// Presentation only: the game's generator is not moved.
	QC_Rand15Sequence& locLightSequence()
	{
		// One sequence serves all props and keeps its state between calls, so the factor a prop
		// gets depends on how many props drew before it.
		static QC_Rand15Sequence sequence;
		return sequence;
	}

	bool locUseHighestLod()
	{
		// Stands in while no graphics options are set, so the test below works at any time; it is
		// built once, on first use.
		static const PLCO_GameOptions defaults;
		const PLCO_GameOptions& options = PL3D_World::ourGraphicsOptions ? *PL3D_World::ourGraphicsOptions : defaults;
		return options.myUseHighestLod.myValue;
	}
}

// Steps each fading representation once per call. The index advances only past those that go on
// fading, because removal puts another entry into the current slot.
void PL3D_World::UpdateFadingReps(f32 aNow, f32 aFrameTime)
{
	for (s32 i = 0; i < myFadingReps.Count();)
	{
		PL3D_Rep* rep = myFadingReps[i];
		// After a false result the object may be gone. From here on the pointer is only compared
		// with the list's entry and must not be dereferenced.
		if (rep->UpdateFade(aNow, aFrameTime))
		{
			++i;
			continue;
		}
		// Deleted, it has left every list already; else it leaves this one.
		if (i < myFadingReps.Count() && myFadingReps[i] == rep)
		{
			// The last entry fills the gap and is stepped next, since i stays put. With A, B, C
			// and A finished at i = 0, the list becomes C, B and C is handled next. The list's
			// order is not kept.
			myFadingReps[i] = myFadingReps[myFadingReps.Count() - 1];
			(void)myFadingReps.SetSize(myFadingReps.Count() - 1);
		}
	}
}

// Widens the cell's first rectangle (min x, min z, max x, max z) to hold a circle of aRadius
// around the position; height plays no part. It can only grow the rectangle, so shrinking takes
// RecomputeCellBounds.
void PL3D_World::GrowCellBounds(s32 aCell, const f32 (&aPosition)[3], f32 aRadius)
{
	if (!myCells || aCell < 0 || aCell >= myCellCountX * myCellCountZ)
		return;
	PL3D_WorldCell& cell = myCells[aCell];
	f32* bounds = cell.myRects[0];
	// Cells are numbered row by row: with 10 columns, cell 23 is column 3, row 2.
	const s32 column = aCell % myCellCountX, row = aCell / myCellCountX;
	const f32 own[4] = {f32(column) * myCellSizeX, f32(row) * myCellSizeZ, f32(column + 1) * myCellSizeX,
		f32(row + 1) * myCellSizeZ};
	bounds[0] = std::min(bounds[0], aPosition[0] - aRadius);
	bounds[1] = std::min(bounds[1], aPosition[2] - aRadius);
	bounds[2] = std::max(bounds[2], aPosition[0] + aRadius);
	bounds[3] = std::max(bounds[3], aPosition[2] + aRadius);
	// The overhang is the furthest that a cell's bounds reach past its own square, per axis, over
	// all cells. With cells 32 wide, a prop of radius 5 at x = 34 in column 1 (32 to 64) reaches
	// to 29, an overhang of 3. It is only raised here, and a recompute does not lower it.
	myCellOverhang[0] = std::max({myCellOverhang[0], own[0] - bounds[0], bounds[2] - own[2]});
	myCellOverhang[1] = std::max({myCellOverhang[1], own[1] - bounds[1], bounds[3] - own[3]});
}

// Rebuilds a cell's bounds after a prop has left it: back to the bare grid square, then grown
// again by each prop still listed.
void PL3D_World::RecomputeCellBounds(s32 aCell)
{
	if (!myCells || aCell < 0 || aCell >= myCellCountX * myCellCountZ)
		return;
	PL3D_WorldCell& cell = myCells[aCell];
	const s32 column = aCell % myCellCountX, row = aCell / myCellCountX;
	const f32 own[4] = {f32(column) * myCellSizeX, f32(row) * myCellSizeZ, f32(column + 1) * myCellSizeX,
		f32(row + 1) * myCellSizeZ};
	std::memcpy(cell.myRects[0], own, sizeof(own));
	for (const PL3D_Rep* rep : cell.myReps)
	{
		if (!rep->myModel)
			continue;
		// The fourth row of the matrix holds the position.
		const QC_Matrix44& m = rep->myModel->myMatrix;
		const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
		GrowCellBounds(aCell, position, rep->myModel->GetBoundingRadius(true));
	}
}

// Keeps the cell lists right when a prop moves. Call it after the model's matrix has changed, with
// the position from before the move: the old one finds the list the prop is in, the matrix gives
// the new cell.
void PL3D_World::MovePropHook(PL3D_Rep* aRep, const f32 (&anOldPosition)[3])
{
	PL3D_World* world = ourInstance;
	if (!world || !aRep->myModel)
		return;
	if (!world->myCells)
		return;
	const s32 old = world->GetCellIndex(anOldPosition);
	QC_GrowingArray<PL3D_Rep*>& oldList = world->myCells[old].myReps;
	const s32 at = s32(std::find(oldList.begin(), oldList.end(), aRep) - oldList.begin());
	if (at >= oldList.Count())
		return; // a large prop or one of its parts: no cell
	const QC_Matrix44& m = aRep->myModel->myMatrix;
	const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
	const f32 radius = aRep->myModel->GetBoundingRadius(true);
	const s32 now = world->GetCellIndex(position);
	if (now != old)
	{
		// The last entry takes the freed place, so the order within a cell changes; if the prop
		// was itself the last, the copy changes nothing.
		oldList[at] = oldList[oldList.Count() - 1];
		(void)oldList.SetSize(oldList.Count() - 1);
		(void)world->myCells[now].myReps.Add(aRep);
		// This must follow the removal. The recompute reads current positions, so a prop still
		// listed here would stretch the old cell out to its new place.
		world->RecomputeCellBounds(old);
	}
	// This also runs when the cell stays the same, as the prop may now reach further over an edge.
	// The room it took before the move stays in the bounds until the next recompute.
	world->GrowCellBounds(now, position, radius);
}

// Null comes back for an empty file name, a model that cannot be had or an instance that cannot be
// made. Past those points the prop is always made: wreck and slot parts that fail are logged and
// left out.
PL3D_Rep* PL3D_World::CreateProp(
	const PL3D_ModelDesc& aDesc, const f32 (&aPosition)[3], const QC_Matrix33& aRotation, const Ice* anAddonData)
{
	// 1. - 2.
	const char* file = aDesc.myModelFile;
	if (!file[0])
		return nullptr;
	// The parts' scopes nest in the prop's: each reports its own errors.
	PL3D_ErrorScope scope("ARTTEAM", file);
	// A model the precache could not load has been reported there once; it
	// is not read (and reported) a second time.
	QR_TemplateObject* found = PrecacheQRB(file) ? QR_TemplateObject::GetTemplate(file, QR_LOADFLAG_ALL) : nullptr;
	// The template reference taken here is held through steps 3 to 6, because the part entries and
	// the wreck parts' bones are read from it.
	if (!found)
	{
		QC_LOG("ARTTEAM: CreateProp could not get model %s", file);
		return nullptr;
	}
	// 3.
	f32 rows[3][3];
	locRows(aRotation, rows);
	QR_MainObject* model = PL3D_PlaceInstance(found, rows, aPosition);
	if (!model)
	{
		QR_TemplateObject::Release(found);
		return nullptr;
	}
	const PL3D_AutolodSettings& autolod = PL3D_AutolodSettings::ourSettings;
	// Class 10 takes the explosion particle scale and LOD kind here, and step 7 lists it apart
	// from the other props.
	if (aDesc.myClass == 10)
		ApplyInstanceAutoLod(model, autolod.myExplosionParticleScale, AUTOLOD_EXPLOSION, 1.0f);
	else
		ApplyInstanceAutoLod(model, autolod.myPropsParticleScale, AUTOLOD_PROP, 1.0f);
	// 4.
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
	rep->SetModel(model);
	rep->myClass = aDesc.myClass;
	AttachShadow(rep, 0, aDesc.myShadowFile);
	// 5.
	std::vector<PL3D_PartEntry> positions;
	for (const QR_TemplateBlob* blob : found->myBlobs)
	{
		if (!blob || !blob->myName)
			continue;
		PL3D_PartEntry entry;
		const PL3D_PartEntry::Role role = PL3D_PartEntry::GetRole(blob->myName);
		// Positions and slots always pass; every other role needs myWreckFxFlag. With the flag
		// off, a wreck entry is skipped without an error, while a slot entry is still built.
		if (role == PL3D_PartEntry::ROLE_NONE || (role != PL3D_PartEntry::ROLE_POSITION
			&& role != PL3D_PartEntry::ROLE_SLOT && !myWreckFxFlag))
			continue;
		// The result is kept instead of skipping at once, because the roles treat a bad entry
		// differently: a position is dropped silently, a slot or wreck part is logged.
		const bool readFlag = PL3D_PartEntry::Parse(blob->myName, blob->myData, blob->mySize, entry);
		if (role == PL3D_PartEntry::ROLE_POSITION)
		{
			if (readFlag)
			{
				// Positions are only collected here. Step 6 matches this name against the
				// placement data once all blobs have been seen.
				entry.myLabel = blob->myName; // the position's name
				positions.push_back(entry);
			}
			continue;
		}
		if (role == PL3D_PartEntry::ROLE_SLOT)
		{
			// The list is made at the first slot entry, before the part is known to work. A prop
			// whose slots all failed thus has a list with no parts; the wreck list below behaves
			// the same way.
			PL3D_SlotList* slots = rep->mySlots ? rep->mySlots : rep->CreateSlots();
			PL3D_SlotPart part;
			if (readFlag && CreateSlotRep(entry, aPosition, aRotation, part))
			{
				part.myRep->myClass = aDesc.myClass;
				slots->myParts.push_back(part);
			}
			else
				QC_ERROR("TECHTEAM: CreateProp failed to create SlotRep");
			continue;
		}
		PL3D_WreckPartList* wrecks = rep->myWreckParts ? rep->myWreckParts : rep->CreateWreckParts();
		PL3D_WreckFx* part = readFlag ? CreateWreckPart(entry, *found, aPosition, aRotation) : nullptr;
		if (part)
		{
			part->myRep->myClass = aDesc.myClass;
			wrecks->myParts.push_back(part);
		}
		else
			QC_ERROR("TECHTEAM: CreateProp failed to create WreckFx");
	}
	// 6. Each member of the placement data takes the first position of its
	// name whose add-on can be made.
	const u32 addonCount = positions.empty() ? 0 : Ice::GetNumMembers(anAddonData, true);
	// Positions are not used up: two members naming the same one both get their add-on there. A
	// model without positions makes the count 0 and the placement data is not walked.
	for (u32 i = 0; i < addonCount; ++i)
	{
		const Ice* member = Ice::GetMemberAtIndex(anAddonData, i);
		const char* name = locText(member, "myPosition");
		for (const PL3D_PartEntry& position : positions)
		{
			if (position.myLabel != name)
				continue;
			PL3D_AddonList* addons = rep->myAddons ? rep->myAddons : rep->CreateAddons();
			const f32 angles[3] = {Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHPB.myX", member),
				Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHPB.myY", member),
				Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHPB.myZ", member)};
			// The factor 0 selects the ordinary prop LOD in CreateAddonRep. A null result moves on
			// to the next position of that name.
			PL3D_Rep* addon =
				CreateAddonRep(position, locFindAddon(locText(member, "myAddonPropName")), angles, aPosition, aRotation, 0.0f);
			if (addon)
			{
				addons->myEntries.push_back({addon, 0});
				break;
			}
		}
	}
	// 7.
	const f32 radius = model->GetBoundingRadius(true);
	QR_TemplateObject::Release(found);
	// A prop goes into one of three places. With cells 32 wide, radius 40 counts as large, while
	// exactly 32 still goes into a cell. Only props in a cell are found by MovePropHook later.
	if (aDesc.myClass == 10)
	{
		rep->myKind = PL3D_Rep::KIND_EXPLOSION_PROP;
		(void)myExplosionReps.Add(rep);
	}
	else if (radius > myCellSizeX || !myCells)
	{
		(void)myPropReps.Add(rep);
		(void)mySpecialMeshReps.Add(rep);
	}
	else
	{
		const s32 cell = GetCellIndex(aPosition);
		(void)myCells[cell].myReps.Add(rep);
		// The prop is listed by its centre alone, so the bounds must take in the part of its
		// radius that crosses into neighbouring cells.
		GrowCellBounds(cell, aPosition, radius);
	}
	// 8.
	rep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
	// The low 12 bits give 0 to 4095, so the factor runs from 1.0 down to just above 0.75; a draw
	// of 2048 gives 0.875. With myDataFlag set nothing is drawn and the sequence does not advance.
	if (!aDesc.myDataFlag)
		rep->myRandomFactor = 1.0f - f32(locLightSequence().Next() & 0xFFF) / 16384.0f;
	// 10.
	if (strcasestr(file, "/dontdraw/"))
		rep->SetVisible(false);
	rep->RefreshFlags();
	if (myExplosionDebris)
		myExplosionDebris->AddHouse(rep);
	return rep;
}

// Builds one wreck part from its entry and the mission's wreck table. The caller owns the result
// and its representation; null means no part, which CreateProp logs.
PL3D_WreckFx* PL3D_World::CreateWreckPart(const PL3D_PartEntry& anEntry, const QR_TemplateObject& anOwner,
	const f32 (&aPosition)[3], const QC_Matrix33& aRotation)
{
	// 2.
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const Ice* member = mission ? mission->GetNodeWreck(anEntry.myGroup.c_str(), anEntry.myMember.c_str()) : nullptr;
	const char* spawnState = Ice::GetMemberValue(member, "myPhysSpawnState", Ice::FAIL_SILENT);
	// The spawn state is required: a table member without it yields no part, even if it names a
	// model.
	if (!member || !spawnState)
		return nullptr;
	PL3D_ErrorScope scope("ARTTEAM", locText(member, "myQRB"));
	// 3.
	f32 rows[3][3], position[3];
	QR_TemplateObject* found = locPartTemplate(member, anEntry, aRotation, aPosition, rows, position);
	if (!found)
		return nullptr;
	QR_MainObject* model = PL3D_PlaceInstance(found, rows, position);
	// Released before the model is tested, so both outcomes give the reference back; nothing below
	// reads the part's template.
	QR_TemplateObject::Release(found);
	if (!model)
		return nullptr;
	ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myWreckFxParticleScale, AUTOLOD_WRECK_PART, 1.0f);
	// 4. - 5.
	PL3D_WreckFx* part = new PL3D_WreckFx();
	part->myRep = locPartRep(model, anEntry, PL3D_Rep::KIND_PROP);
	part->myPhysGroupName = locText(member, "myWreckPhysGroupName");
	part->mySpawnState = PL3D_DamageStateOf(spawnState);
	// 6. A bound part needs its bone in the owner (the last match of the
	// name, case ignored).
	if (anEntry.myRole == PL3D_PartEntry::ROLE_WRECK_V2 && anEntry.myType == 1)
	{
		s32 bone = -1;
		// An empty bone name stops the loop before its first pass, leaving -1, so a bound part
		// that names no bone is refused like one whose bone is absent.
		for (u32 b = 0; b < anOwner.myBoneCount && !anEntry.myBone.empty(); ++b)
		{
			if (anOwner.myBones[b].myName && strcasecmp(anOwner.myBones[b].myName, anEntry.myBone.c_str()) == 0)
				bone = s32(b);
		}
		if (bone < 0)
		{
			// No list holds the part yet, so it and its representation are both deleted here.
			delete part->myRep;
			delete part;
			return nullptr;
		}
		part->myAttachedFlag = true;
		part->myBoneIndex = bone;
		// A bound part keeps the entry's own angles and offset, without the owner's placement that
		// went into the model's matrix above.
		PL3D_HPBRotation(anEntry.myAngles[0], anEntry.myAngles[1], anEntry.myAngles[2], part->myLocalRotation);
		std::memcpy(part->myLocalOffset, anEntry.myOffset, sizeof(part->myLocalOffset));
	}
	return part;
}

// Builds a slot part from an entry of type 0 and the mission's slot table. aPartOut is written
// only on the way to success, so after false it still holds what the caller put there.
bool PL3D_World::CreateSlotRep(
	const PL3D_PartEntry& anEntry, const f32 (&aPosition)[3], const QC_Matrix33& aRotation, PL3D_SlotPart& aPartOut)
{
	// 1.
	if (anEntry.myType != 0)
		return false;
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const Ice* member = mission ? mission->GetSlotRep(anEntry.myGroup.c_str(), anEntry.myMember.c_str()) : nullptr;
	if (!member)
		return false;
	// 2. - 3.
	PL3D_ErrorScope scope("ARTTEAM", locText(member, "myQRB"));
	f32 rows[3][3], position[3];
	QR_TemplateObject* found = locPartTemplate(member, anEntry, aRotation, aPosition, rows, position);
	if (!found)
		return false;
	// Without the highest LOD option the part is shifted 0.1 along its own third axis, after
	// rotation. For an unturned part at z = 10 that gives z = 10.1.
	if (!locUseHighestLod())
	{
		for (s32 k = 0; k < 3; ++k)
			position[k] += 0.1f * rows[2][k];
	}
	// 4. A failed bind does not stop the slot.
	QR_MainObject* model = PL3D_PlaceInstance(found, rows, position);
	ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.mySlotRepParticleScale, AUTOLOD_SLOT_PART, 1.0f);
	// 5. The distinct animations of the model, by their first four
	// characters in upper case.
	std::vector<u32> identifiers;
	// The motions of all bones go into one set, since several bones can carry the same animation.
	// Names differing only in case count once: open, OPEN and CLOS leave two identifiers.
	for (u32 b = 0; b < found->myBoneCount; ++b)
	{
		const QR_TemplateBone& bone = found->myBones[b];
		for (u32 m = 0; m < bone.myMotionCount; ++m)
		{
			u32 id = bone.myMotions[m].myAnimationId;
			char text[4];
			std::memcpy(text, &id, sizeof(text));
			for (char& c : text)
				c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
			std::memcpy(&id, text, sizeof(id));
			if (std::find(identifiers.begin(), identifiers.end(), id) == identifiers.end())
				identifiers.push_back(id);
		}
	}
	// Released later than in CreateWreckPart, because the loop above still reads the template's
	// bones.
	QR_TemplateObject::Release(found);
	// 6.
	aPartOut = PL3D_SlotPart();
	// True for exactly one distinct animation; a model with none gives false, like one with
	// several.
	aPartOut.mySingleAnimationFlag = identifiers.size() == 1;
	aPartOut.myRep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
	aPartOut.myRep->SetModel(model);
	if (anEntry.myScale[0] > 0.0f && anEntry.myScale[1] > 0.0f && anEntry.myScale[2] > 0.0f)
		(void)aPartOut.myRep->SetScale(anEntry.myScale);
	// STND is set first and CLOS after it, so CLOS is the latest request; wreck parts and add-ons
	// stop at STND.
	aPartOut.myRep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
	aPartOut.myRep->SetAnimationState(QR_MakeAnimationId("CLOS"), QI_Time::ourCurrentTime);
	aPartOut.myRep->RefreshFlags();
	return true;
}

// Makes the add-on's model at a position of the prop. The position supplies place, base angles and
// scale; the add-on data supplies the model and shadow files. The caller owns the result.
PL3D_Rep* PL3D_World::CreateAddonRep(const PL3D_PartEntry& aPosition, const Ice* anAddon, const f32 (&anAngles)[3],
	const f32 (&aPropPosition)[3], const QC_Matrix33& aRotation, f32 anAddonLodFactor)
{
	// 2.
	const char* file = locText(anAddon, "myQRB");
	if (!anAddon || !*file)
		return nullptr;
	// 3.
	PL3D_ErrorScope scope("ARTTEAM", file);
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(file, QR_LOADFLAG_ALL);
	if (!found)
		return nullptr;
	// 4. R(add-on angles) then R(entry angles) then the prop's rotation.
	f32 propRows[3][3], entryRows[3][3], addonRows[3][3], rows[3][3], position[3];
	locRows(aRotation, propRows);
	// The place is final after this call: the add-on's own angles, combined below, turn it on the
	// spot.
	locPlace(aPosition, propRows, aPropPosition, entryRows, position);
	PL3D_HPBRotation(anAngles[0], anAngles[1], anAngles[2], addonRows);
	PL3D_CombineRotations(addonRows, entryRows, rows);
	QR_MainObject* model = PL3D_PlaceInstance(found, rows, position);
	QR_TemplateObject::Release(found);
	if (!model)
		return nullptr;
	// 5. The add-on's size is the carrying prop's add-on factor.
	if (anAddonLodFactor > 0.0f)
		ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myPropsParticleScale, AUTOLOD_ADDON_PROP, anAddonLodFactor);
	else
		ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myPropsParticleScale, AUTOLOD_PROP, 1.0f);
	// 6.
	PL3D_Rep* rep = locPartRep(model, aPosition, PL3D_Rep::KIND_PROP);
	// Add-ons get class 0 whatever the carrying prop's class, unlike slot and wreck parts, which
	// CreateProp gives the prop's class.
	rep->myClass = 0;
	// Only the add-on's own shadow file gives it a shadow.
	const char* shadow = locText(anAddon, "myShadowFile");
	if (NamesShadowFile(shadow))
		AttachShadow(rep, 0, shadow);
	return rep;
}

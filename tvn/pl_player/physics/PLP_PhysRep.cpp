/*
 * Turns a model's physics data into rigid-body parts, joints, a ragdoll and timed explosions, and
 * keeps them in step with the model until they are destroyed. The creators all go through
 * PrivCreate, which finds or reads the file's cache entry, counts the new object against the
 * shared limits and lets PrivBuild fill it. After that the object is driven from outside: states,
 * moves and sinking act on the parts, while static update calls walk the lists of ragdolls and
 * pending explosions. Cache, counters, lists and frame number are shared by all instances without
 * locking, and Destroy takes back what creation added to the counters and lists.
 */
#include "PLP_PhysRep.h"

#include "Ice.h"
#include "PL3D_Primitives.h"
#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "PLP_PhysPart.h"
#include "PLP_Physics.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_IffChunk.h"
#include "QI_Time.h"
#include "QP_BonePose.h"
#include "QP_Constraint.h"
#include "QP_Engine.h"
#include "QP_FPUGuard.h"
#include "QP_GroupFilter.h"
#include "QP_Maths.h"
#include "QP_Ragdoll.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "QR_MainObject.h"
#include "QR_SplinePath.h"
#include "QR_TemplateObject.h"
#include "QS2_Utility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace
{
	constexpr f32 locDeathCapBase = 96.0f;
	constexpr f32 locDeathCapFloor = 76.8f;
	// Compared with a squared length, so the limit is a distance of 10 units.
	constexpr f32 locTeleportDistance2 = 100.0f;
	constexpr f32 locMinSink = 0.1f;
	constexpr s32 locRagdollLayer = 1;

	// The model's bones as a ragdoll reads and drives them.
	class ModelBonePose : public QP_BonePose
	{
	public:
		// Keeps only a reference, so the model has to outlive this adapter and the ragdoll that
		// uses it.
		explicit ModelBonePose(QR_MainObject& aModel) : myModel(aModel) {}
		s32 FindBone(const char* aName) const override { return myModel.GetBoneIndex(aName); }
		s32 GetBoneParent(s32 aBone) const override
		{
			// -1 stands for no parent, and is also the answer for a model without a parent table
			// or an index outside the bones counted at bind time.
			return myModel.myBoneParents && aBone >= 0 && aBone < s32(myModel.myBoneCountAtBind) ? myModel.myBoneParents[aBone] : -1;
		}
		QC_Matrix44 GetBoneWorldMatrix(s32 aBone) const override
		{
			QC_Matrix44 matrix;
			(void)myModel.GetBoneMatrix(aBone, matrix);
			return matrix;
		}
		void SetBoneOverride(const float (&aRotation)[4], s32 aBone, float aBlendTime) override
		{
			// The quaternion's column-vector matrix, transposed into rows.
			const f32 x = aRotation[0], y = aRotation[1], z = aRotation[2], w = aRotation[3];
			// A quarter turn about z, (0, 0, 0.7071, 0.7071), gives a first column-form row of
			// about (0, -1, 0). After the transposition below, the first row is (0, 1, 0): the x
			// axis turned onto y, as the row-vector matrices in this code expect.
			const f32 column[3][3] = {
				{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w), 2.0f * (x * z + y * w)},
				{2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - x * w)},
				{2.0f * (x * z - y * w), 2.0f * (y * z + x * w), 1.0f - 2.0f * (x * x + y * y)},
			};
			f32 rows[9];
			for (s32 r = 0; r < 3; ++r)
				for (s32 c = 0; c < 3; ++c)
					rows[3 * r + c] = column[c][r];
			(void)myModel.SetBoneOverride(rows, aBone, aBlendTime);
		}
		void SetBonePositionOverride(s32 aBone, const QC_Vector3f& aPosition) override
		{
			const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
			(void)myModel.SetBonePositionOverride(position, aBone);
		}

	private:
		QR_MainObject& myModel;
	};

	// Row-vector convention: the point is multiplied from the left and the translation sits in row
	// 3. Rotate does the same without the translation, for directions.
	QC_Vector3f Transform(const QC_Vector3f& aPoint, const QC_Matrix44& aMatrix)
	{
		return QC_Vector3f(aPoint.x * aMatrix.m[0][0] + aPoint.y * aMatrix.m[1][0] + aPoint.z * aMatrix.m[2][0] + aMatrix.m[3][0],
			aPoint.x * aMatrix.m[0][1] + aPoint.y * aMatrix.m[1][1] + aPoint.z * aMatrix.m[2][1] + aMatrix.m[3][1],
			aPoint.x * aMatrix.m[0][2] + aPoint.y * aMatrix.m[1][2] + aPoint.z * aMatrix.m[2][2] + aMatrix.m[3][2]);
	}
	QC_Vector3f Rotate(const QC_Vector3f& aVector, const QC_Matrix44& aMatrix)
	{
		return QC_Vector3f(aVector.x * aMatrix.m[0][0] + aVector.y * aMatrix.m[1][0] + aVector.z * aMatrix.m[2][0],
			aVector.x * aMatrix.m[0][1] + aVector.y * aMatrix.m[1][1] + aVector.z * aMatrix.m[2][1],
			aVector.x * aMatrix.m[0][2] + aVector.y * aMatrix.m[1][2] + aVector.z * aMatrix.m[2][2]);
	}

	// A random integer in [0, aCount) from the physics wrapper's own sequence
	// (the match's sequence must not move for presentation).
	s32 RandomBelow(s32 aCount)
	{
		// The clamp covers a random unit of exactly 1: with aCount 3 that would give 3, one past
		// the last valid index, and becomes 2. aCount must be at least 1, since clamp needs its
		// bounds in order.
		const s32 value = s32(QP_RandomUnit() * f32(aCount));
		return std::clamp(value, 0, aCount - 1);
	}
}

u32 PLP_FourCharacterId(const std::string& aText)
{
	if (aText.size() != 4)
		return 0;
	// The first character lands in the lowest byte, so "ABCD" becomes 0x44434241. The u8 cast
	// keeps a character above 127 from sign-extending over the other bytes.
	u32 id = 0;
	for (s32 i = 0; i < 4; ++i)
		id |= u32(u8(aText[size_t(i)])) << (8 * i);
	return id;
}

// Ties a ragdoll to the model it drives. The ragdoll is built with the address of myPose, so the
// link must stay at one place on the heap and be freed only after the ragdoll has been released.
struct PLP_PhysRep::RagdollLink
{
	RagdollLink(QR_MainObject& aModel, PLP_PhysRep& aRep) : myModel(&aModel), myRep(&aRep), myPose(aModel) {}
	QR_MainObject* myModel;
	PLP_PhysRep* myRep;
	ModelBonePose myPose;
	QP_Ragdoll* myRagdoll = nullptr; // one reference
};

// Drops only the cache's own reference to each shape. Slots of bodies for which no shape was built
// are still null.
PLP_PhysRepCacheEntry::~PLP_PhysRepCacheEntry()
{
	for (QP_Shape* shape : myShapes)
		if (shape)
			shape->Release();
}

PLP_PhysRep::PLP_PhysRep(PL3D_Rep* anOwner, QR_MainObject* aModel, PLP_PhysRepCacheEntry* anEntry)
	: myOwner(anOwner), myModel(aModel), myCacheEntry(anEntry)
{
	(void)myTimedExplosions.Init(2, 2);
	(void)myParts.Init(4, 4);
	(void)myJoints.Init(4, 4);
	(void)myWakeListeners.Init(4, 4);
	// The world pointer and its serial are taken together, so GetWorld can later tell whether this
	// pointer still belongs to the current world.
	PLP_Physics* physics = PLP_Physics::GetInstance();
	myWorld = physics ? physics->GetWorld() : nullptr;
	myWorldSerial = PLP_Physics::GetWorldSerial();
}

// Compares serials and not pointers, because a new world could be allocated at the address of the
// old one. Callers must handle null, which is also the answer when there was no world at
// construction.
QP_Engine* PLP_PhysRep::GetWorld() const { return myWorldSerial == PLP_Physics::GetWorldSerial() ? myWorld : nullptr; }

PLP_PhysRep::~PLP_PhysRep() { Destroy(); }

PLP_PhysRepCacheEntry* PLP_PhysRep::FindOrCreateCacheEntry(const char* aFileName, const QR_TemplateObject* aTemplate)
{
	if (!aFileName)
		return nullptr;
	// The lower-cased copy is the cache key, so names that differ only in case share one entry.
	// Names longer than 259 characters are cut, and the cut name is also the one used to open the
	// file.
	char name[260];
	std::snprintf(name, sizeof(name), "%s", aFileName);
	for (char* c = name; *c; ++c)
		*c = char(std::tolower(u8(*c)));
	for (PLP_PhysRepCacheEntry* entry : ourCache)
		if (entry->myFileName == name)
			return entry;
	auto* entry = new PLP_PhysRepCacheEntry();
	entry->myFileName = name;
	// The model's own IFF image when its template carries one, else the file.
	const QR_TemplateBlob* blob = aTemplate ? aTemplate->FindPhysicsBlob() : nullptr;
	// A template image takes precedence: when it has data, the file is not tried, even if the
	// image fails to read. If neither source opens, the entry is still cached with empty data, so
	// later requests for the name do not go back to the file.
	if (blob && blob->myData)
		(void)entry->myData.Read(OpenIffFromMemory(blob->myData, blob->mySize));
	else if (Ice* root = Ice::Create(name))
	{
		(void)entry->myData.ReadFromIce(root);
		Ice::Delete(root);
	}
	(void)entry->myShapes.Init(4, 4);
	(void)entry->myShapes.SetSize(s32(entry->myData.myRigidBodies.size()));
	// A grow step of 0 marks a static array that has not been initialised yet; the same test
	// guards the ragdoll and pending lists.
	if (ourCache.GetGrowStep() == 0)
		(void)ourCache.Init(16, 16);
	(void)ourCache.Add(entry);
	return entry;
}

void PLP_PhysRep::PurgeEmptyCacheEntries()
{
	// Walks backwards so that a removal at i cannot disturb the indices still to be visited.
	for (s32 i = ourCache.Count() - 1; i >= 0; --i)
		if (ourCache[i]->myEmptyFlag)
		{
			delete ourCache[i];
			(void)ourCache.RemoveAtIndex(i);
		}
}

// Representations hold plain pointers to these entries, so none may read its entry after this
// call. Destroy itself only tests that pointer for null.
void PLP_PhysRep::PurgeCache()
{
	ourCache.DeleteAll();
	ourCache.Clear();
}

PLP_PhysRep* PLP_PhysRep::PrivCreate(const char* aFileName, PL3D_Rep* anOwner, QR_MainObject* aModel, bool aUnitFlag, bool aDeathEffectFlag,
	s32* aStatus)
{
	// Set before anything can fail; the exits below overwrite it once the outcome is known.
	if (aStatus)
		*aStatus = STATUS_WORKING;
	// Without a model nothing is built, and no entry is made: the entry is
	// read from the model's template when that carries a physics image, so
	// one made without it would serve the file's data, keyed by the same
	// name, to every model that asks later.
	if (!aModel)
	{
		if (aStatus)
			*aStatus = STATUS_NOTHING;
		return nullptr;
	}
	// Lives until the function returns, so it also spans PrivBuild and the deletion of a
	// representation that failed to build.
	QP_FPUGuard guard;
	PLP_PhysRepCacheEntry* entry = FindOrCreateCacheEntry(aFileName, aModel->myTemplate);
	if (!entry)
	{
		QC_ERROR("Failed to find/create cache entry for physrep.");
		return nullptr;
	}
	// An earlier build proved that this file yields nothing, so no representation is constructed
	// again.
	if (entry->myEmptyFlag)
	{
		if (aStatus)
			*aStatus = STATUS_NOTHING;
		return nullptr;
	}
	auto* rep = new PLP_PhysRep(anOwner, aModel, entry);
	// Both flags have to be set before the build: PrivBuild reads the death-effect flag, and
	// Destroy uses the two to decide which counters to lower.
	rep->myUnitFlag = aUnitFlag;
	rep->myDeathEffectFlag = aDeathEffectFlag;
	if (!aUnitFlag)
		++ourLiveCount;
	if (aDeathEffectFlag)
		++ourDeathEffectCount;
	// The counters are raised before the build, because a failed build ends in the delete below,
	// whose Destroy lowers them again. Raising them only on success would let each failure push
	// them one too low.
	if (!rep->PrivBuild(aStatus))
	{
		delete rep;
		return nullptr;
	}
	return rep;
}

PLP_PhysRep* PLP_PhysRep::Create(const char* aFileName, PL3D_Rep* anOwner)
{
	if (ourLiveCount > ourMaxLive)
	{
		QC_ERROR("Max number of physics objects reached.");
		return nullptr;
	}
	return PrivCreate(aFileName, anOwner, anOwner ? anOwner->myModel : nullptr, false, false, nullptr);
}

PLP_PhysRep* PLP_PhysRep::CreateUnit(const char* aFileName, PL3D_Rep* anOwner, s32* aStatus)
{
	// Units skip the live limit and do not change the live counter, so a crowded scene of debris
	// cannot keep a unit from getting its body.
	return PrivCreate(aFileName, anOwner, anOwner ? anOwner->myModel : nullptr, true, false, aStatus);
}

// A detail factor of 1 gives 96; a factor of 0.5 would give 48 and is lifted to 76.8.
f32 PLP_PhysRep::GetDeathEffectCap() { return std::max(locDeathCapBase * PLP_Physics::GetDetailFactor(), locDeathCapFloor); }

// The cap can be fractional, hence the comparison as floats: with a cap of 76.8, a count of 76
// passes and 77 does not.
bool PLP_PhysRep::CanCreateDeathEffect() { return f32(ourDeathEffectCount) <= GetDeathEffectCap(); }

// A count equal to the maximum still passes, so with a maximum of 8 a ninth representation can get
// a ragdoll. The list in PrivBuild is sized for that number.
bool PLP_PhysRep::RagdollsAllowed() { return ourRagdollCount <= ourMaxRagdolls && !QC_CommandLine::IsPresent("no_ragdolls"); }

// The result has no owner representation, only the model in the slot. A null slot or an empty slot
// ends in null, as does a file that yields nothing.
PLP_PhysRep* PLP_PhysRep::CreateDeathEffect(s32 aKind, QR_MainObject** aModelSlot, const PLP_DeathInfo& anInfo)
{
	// 1.
	if (!CanCreateDeathEffect())
		return nullptr;
	// 2.
	if (ourLiveCount > ourMaxLive)
	{
		QC_ERROR("Max number of physics objects reached.");
		return nullptr;
	}
	// 3., 4.
	const std::string& file = aKind == DEATH_RAGDOLL ? anInfo.myRagdollPhysFile : (aKind == DEATH_GIB ? anInfo.myGibPhysFile : anInfo.myPhysFile);
	PLP_PhysRep* rep = PrivCreate(file.c_str(), nullptr, aModelSlot ? *aModelSlot : nullptr, false, true, nullptr);
	if (!rep)
		return nullptr;
	// 5.
	QC_Vector3f velocity = anInfo.myVelocity;
	// Gives nearly motionless remains a small upward push: (0.2, 0.3, 0.1) sums to 0.6, so it
	// becomes (0.2, 1, 0.1). This velocity replaces the one PrivBuild gave the parts.
	if (std::fabs(velocity.x) + std::fabs(velocity.y) + std::fabs(velocity.z) < 1.0f)
		velocity.y = 1.0f;
	rep->ActivateParts();
	rep->SetPartVelocities(velocity);
	return rep;
}

// Stores the negated translation of the part's bone at time 0 of its first motion: a rest position
// of (0, 2, 0) gives (0, -2, 0). The offset stays zero when the part has no valid bone or the bone
// has no motion path.
void PLP_PhysRep::PrivSetPivot(const PLP_PhysPart& aPart)
{
	const QR_TemplateObject* source = myModel->myTemplate;
	myPivotOffset = QC_Vector3f(0.0f, 0.0f, 0.0f);
	if (!source || aPart.GetBone() < 0 || u32(aPart.GetBone()) >= source->myBoneCount)
		return;
	const QR_TemplateBone& bone = source->myBones[aPart.GetBone()];
	if (!bone.myMotionCount || !bone.myMotions[0].myPath)
		return;
	QC_Matrix44 rest;
	bone.myMotions[0].myPath->GetMatrix(0.0f, rest);
	myPivotOffset = QC_Vector3f(-rest.m[3][0], -rest.m[3][1], -rest.m[3][2]);
}

// The steps depend on their order: parts need the updated bone poses, joints look parts up by
// name, and the result is judged only after everything has been tried.
bool PLP_PhysRep::PrivBuild(s32* aStatus)
{
	const TV3D_PhysicsData& data = myCacheEntry->myData;
	// 1.
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		// One less than the grid size, since the extent is counted in steps of 3 units between
		// points: 501 points give 1500. The value is shared by all representations and refreshed
		// by each build that finds a map.
		ourMapWidth = f32(map->GetWidth() - 1) * 3.0f;
		ourMapDepth = f32(map->GetHeight() - 1) * 3.0f;
	}
	// 2.
	myVariant = RandomBelow(data.myVariantCount);
	// The bones' poses the bodies start from.
	myModel->Update(myModel->myMatrix, false);
	// 3.
	bool physicalFlag = false;
	// One driven part is enough to keep all of the file's joints from being made in step 5.
	bool drivenFlag = false;
	for (s32 i = 0; i < s32(data.myRigidBodies.size()); ++i)
	{
		const TV3D_PhysicsData::Body& body = data.myRigidBodies[size_t(i)];
		// Noted before Init can fail, so that step 8 knows the data described something physical
		// even when no part came of it.
		physicalFlag = physicalFlag || body.HasPhysicalElement();
		auto* part = new PLP_PhysPart(*this, (body.myFlags & TV3D_PhysicsData::BODY_OBJECT_IS_CG) != 0);
		// A body that fails to initialise is left out and the others are still built, so a part's
		// position in myParts can differ from its index in the data.
		if (!part->Init(data, i))
		{
			delete part;
			continue;
		}
		(void)myParts.Add(part);
		// The first part marked as main wins; a later one loses its mark, which leaves at most one
		// main part.
		if (part->IsMain() && !myMainPart)
		{
			myMainPart = part;
			PrivSetPivot(*part);
		}
		else
			part->SetMain(false);
		if (myDeathEffectFlag)
			part->GetBody()->SetLinearVelocity(QC_Vector3f(0.0f, 1.0f, 0.0f));
		drivenFlag = drivenFlag || part->GetKind() == PLP_PhysPart::KIND_DRIVEN;
	}
	// The shapes are built: the hull and collision code are no longer needed.
	myCacheEntry->myData.ReleaseShapeData();
	// 4.
	if (myParts.Count() != 0 && !myMainPart)
	{
		// With no part marked in the data, the first one built takes the role, so a representation
		// with parts always leaves the build with a main part.
		myMainPart = myParts[0];
		myMainPart->SetMain(true);
		PrivSetPivot(*myMainPart);
	}
	// 5.
	if (!drivenFlag)
		InitJoints();
	// 6.
	bool refusedFlag = false;
	if (!data.myRagdolls.empty())
	{
		if (RagdollsAllowed())
		{
			// Counts representations, not ragdolls: all ragdolls of the file go into one
			// QP_Ragdoll, and Destroy lowers the count once.
			++ourRagdollCount;
			myRagdoll = std::make_unique<RagdollLink>(*myModel, *this);
			myRagdoll->myRagdoll = new QP_Ragdoll(&myRagdoll->myPose);
			const u32 filter = QP_GroupFilter::MakeInfo(0, locRagdollLayer);
			for (const TV3D_PhysicsData::Ragdoll& ragdoll : data.myRagdolls)
			{
				// Links number the bones within their own ragdoll, so they are shifted by the
				// bodies already present. If an earlier ragdoll left five bodies, a link between 0
				// and 1 joins bodies 5 and 6.
				const s32 first = myRagdoll->myRagdoll->GetBodyCount();
				for (const TV3D_PhysicsData::RagdollBone& bone : ragdoll.myBones)
					(void)myRagdoll->myRagdoll->AddBone(bone.myEndBone.c_str(), bone.myStartBone.c_str(), bone.myRadius, filter);
				for (const TV3D_PhysicsData::RagdollLink& link : ragdoll.myLinks)
					(void)myRagdoll->myRagdoll->AddJoint(link.myPivotBone.c_str(), link.mySecondBone.c_str(), first + link.myFirst,
						first + link.mySecond);
			}
			if (QP_Engine* world = GetWorld())
				world->Insert(myRagdoll->myRagdoll);
			if (ourRagdollReps.GetGrowStep() == 0)
				(void)ourRagdollReps.Init(ourMaxRagdolls + 1, 4);
			(void)ourRagdollReps.Add(this);
		}
		else
			refusedFlag = true;
	}
	// 7.
	PrivSetUpExplosions();
	// 8.
	if (myParts.Count() != 0 || myRagdoll || myJoints.Count() != 0)
	{
		if (aStatus)
			*aStatus = STATUS_BUILT;
		return true;
	}
	// Timed explosions alone do not keep a representation alive. The caller deletes it, and
	// Destroy takes it off the pending list that step 7 may have put it on.
	if (aStatus)
		*aStatus = STATUS_NOTHING;
	// Only a lasting result may be remembered in the entry. A ragdoll refused because too many
	// exist could be allowed next time, so that case must not mark the file as empty for every
	// later request.
	if (physicalFlag && !refusedFlag)
		myCacheEntry->myEmptyFlag = true;
	return false;
}

void PLP_PhysRep::InitJoints()
{
	const TV3D_PhysicsData& data = myCacheEntry->myData;
	const QC_Matrix44& model = myModel->myMatrix;
	// The first part of that name supplies the body. A name that matches no part falls back to the
	// world's fixed body, which anchors the joint in place; without a world the result is null.
	auto bodyNamed = [&](const std::string& aName) -> QP_RigidBody* {
		for (PLP_PhysPart* part : myParts)
			if (part->GetName() == aName)
				return part->GetBody();
		QP_Engine* world = GetWorld();
		return world ? world->GetFixedBody() : nullptr;
	};
	for (const TV3D_PhysicsData::Joint& definition : data.myJoints)
	{
		// Type 0 is a ball-and-socket and type 1 a hinge; others are logged and skipped.
		if (definition.myType != 0 && definition.myType != 1)
		{
			QC_LOG("skipped creation of joint of type %d.", definition.myType);
			continue;
		}
		QP_ConstraintDesc desc;
		desc.myBodyA = bodyNamed(definition.myBody1);
		desc.myBodyB = bodyNamed(definition.myBody2);
		// The data gives pivot and axis in model space, and the model's current matrix takes them
		// to world space. The parts were posed from the same matrix at the start of the build.
		const QC_Vector3f pivot = Transform(definition.myPosition, model);
		desc.myPivot[0] = pivot.x;
		desc.myPivot[1] = pivot.y;
		desc.myPivot[2] = pivot.z;
		if (definition.myBreakThreshold > 0.0f)
		{
			desc.myBreakableFlag = 1;
			desc.myBreakingThreshold = definition.myBreakThreshold;
		}
		auto* joint = new QP_Constraint();
		bool madeFlag = false;
		if (definition.myType == 0)
			madeFlag = joint->CreateBallAndSocket(desc);
		else
		{
			QC_Vector3f axis = Rotate(definition.myAxis, model);
			// A zero axis cannot be normalised, so the x axis stands in for it.
			axis = axis.Length2() > 0.0f ? axis.Normalize() : QC_Vector3f(1.0f, 0.0f, 0.0f);
			desc.myAxis[0] = axis.x;
			desc.myAxis[1] = axis.y;
			desc.myAxis[2] = axis.z;
			desc.myMinAngle = definition.myValue1;
			desc.myMaxAngle = definition.myValue2;
			madeFlag = joint->CreateHinge(desc);
		}
		if (!madeFlag)
		{
			// A joint that could not be made never reaches myJoints, so its only reference is
			// dropped here.
			joint->Release();
			continue;
		}
		(void)myJoints.Add(joint);
		// The joint stays in myJoints even without a world to insert it into, which is why Destroy
		// asks IsInWorld before removing it.
		if (QP_Engine* world = GetWorld())
			world->Insert(joint);
	}
}

void PLP_PhysRep::PrivSetUpExplosions()
{
	for (const TV3D_PhysicsData::Explosion& definition : myCacheEntry->myData.myExplosions)
	{
		TimedExplosion explosion;
		explosion.myState = PLP_FourCharacterId(definition.myState);
		explosion.mySound = definition.mySoundFile.empty() ? 0 : QC_HashString(definition.mySoundFile.c_str());
		// -1 marks an empty bone name; PrivFire skips any record with a negative bone, so its
		// sound and animation do not play either.
		explosion.myBone = definition.myBone.empty() ? -1 : myModel->GetBoneIndex(definition.myBone.c_str());
		// The low bound is added once and the random part spans only the difference: delay 2, low
		// 0.5, high 1.5 and a random 0.5 give 2 + 0.5 + 0.5 = 3 seconds.
		explosion.myTime = definition.myDelay + definition.myDelayRandomLow
			+ QP_RandomUnit() * (definition.myDelayRandomHigh - definition.myDelayRandomLow);
		explosion.myRadius = definition.myRadius;
		explosion.myStrength = definition.myStrength;
		explosion.myProbability = definition.myProbability;
		(void)myTimedExplosions.Add(explosion);
	}
	// Latest first: the next one due is the last.
	std::stable_sort(myTimedExplosions.begin(), myTimedExplosions.end(),
		[](const TimedExplosion& a, const TimedExplosion& b) { return a.myTime > b.myTime; });
	if (myTimedExplosions.Count() != 0)
	{
		if (ourPending.GetGrowStep() == 0)
			(void)ourPending.Init(16, 16);
		(void)ourPending.Add(this);
		// Marks the current frame as already counted, so the clock starts with the next frame and
		// not with time that passed before creation.
		myExplosionFrame = ourFrame;
	}
}

bool PLP_PhysRep::UpdateExplosions()
{
	if (myTimedExplosions.Count() == 0)
		return false;
	// Keeps the clock from advancing twice in one frame when several callers ask. The list is
	// known not to be empty here, so the answer is true.
	if (myExplosionFrame == ourFrame)
		return true;
	myExplosionFrame = ourFrame;
	myExplosionClock += QI_Time::ourElapsedTime;
	while (myTimedExplosions.Count() != 0)
	{
		// Copied because the record is removed before it fires. With times 3, 2, 1 and the clock
		// at 2.5, the end of the list yields 1, then 2, and the loop stops at 3.
		const TimedExplosion explosion = myTimedExplosions[myTimedExplosions.Count() - 1];
		if (explosion.myTime > myExplosionClock)
			break;
		(void)myTimedExplosions.RemoveAtIndex(myTimedExplosions.Count() - 1);
		// A probability below 0.01 means certain and not impossible. A record that loses the draw
		// is already off the list and gets no second chance.
		if (explosion.myProbability < 0.01f || QP_RandomUnit() <= explosion.myProbability)
			PrivFire(explosion);
	}
	return myTimedExplosions.Count() != 0;
}

void PLP_PhysRep::PrivFire(const TimedExplosion& anExplosion)
{
	// A record whose bone the model lacks has no place to fire at: skipped.
	QC_Matrix44 bone;
	if (anExplosion.myBone < 0 || !myModel->GetBoneMatrix(anExplosion.myBone, bone))
		return;
	const QC_Vector3f position(bone.m[3][0], bone.m[3][1], bone.m[3][2]);
	if (anExplosion.mySound)
	{
		++PLP_PhysPart::ourSoundRequests;
		(void)QS2_Utility::PlayAtPosition(s32(anExplosion.mySound), position.x, position.y, position.z);
	}
	if (anExplosion.myState)
		(void)myModel->PlayAnimation(anExplosion.myState, -1, false, true);
	// The hook is null while nobody listens. The strength goes out twice, scaled to a tenth and in
	// full as the force: 50 is passed as 5 and 50.
	if (ourSpawnExplosion)
		ourSpawnExplosion(position, anExplosion.myRadius, anExplosion.myStrength * 0.1f, anExplosion.myStrength, 0.0f);
}

void PLP_PhysRep::UpdatePendingExplosions()
{
	for (s32 i = 0; i < ourPending.Count();)
	{
		if (ourPending[i]->UpdateExplosions())
		{
			++i;
			continue;
		}
		// The last entry fills the gap, and i stays put so that the moved entry gets its own
		// update in this pass.
		const s32 last = ourPending.Count() - 1;
		ourPending[i] = ourPending[last];
		(void)ourPending.RemoveAtIndex(last);
	}
}

// Can be called directly and again by the destructor: the entry pointer is cleared at the end, and
// a null one makes the next call return at once, so the counters drop only once.
void PLP_PhysRep::Destroy()
{
	if (!myCacheEntry)
		return;
	if (myDeathEffectFlag)
		--ourDeathEffectCount;
	// Joints go before the parts, because they connect the parts' bodies.
	for (QP_Constraint* joint : myJoints)
	{
		if (QP_Engine* world = GetWorld(); world && joint->IsInWorld())
			world->Remove(joint);
		joint->Release();
	}
	myJoints.Clear();
	for (s32 i = myParts.Count() - 1; i >= 0; --i)
		delete myParts[i];
	myParts.Clear();
	myMainPart = nullptr;
	if (myRagdoll)
	{
		if (QP_Engine* world = GetWorld())
			world->Remove(myRagdoll->myRagdoll);
		// Released before the link is reset, since the ragdoll was given a pointer to the pose
		// inside that link.
		myRagdoll->myRagdoll->Release();
		myRagdoll.reset();
		--ourRagdollCount;
		(void)ourRagdollReps.RemoveCyclic(this);
	}
	if (!myUnitFlag)
		--ourLiveCount;
	(void)ourPending.RemoveInOrder(this);
	myTimedExplosions.Clear();
	myWakeListeners.Clear();
	myCacheEntry = nullptr;
}

void PLP_PhysRep::SetState(u32 aStateId)
{
	// State 0 is never skipped: it is also the initial value, so a first request for it must still
	// set the layers.
	if (aStateId == myStateId && myStateId != 0)
		return;
	myStateId = aStateId;
	for (PLP_PhysPart* part : myParts)
	{
		bool listedFlag = false;
		for (const u32 state : part->GetStates())
			listedFlag = listedFlag || state == aStateId;
		// A part that lists the state collides on the layer of its kind, and one that does not
		// goes to layer 0. A part without any states is therefore on layer 0 whatever the state.
		part->GetBody()->SetCollisionLayer(listedFlag ? part->GetKind() : 0);
	}
}

PLP_PhysPart* PLP_PhysRep::GetMainPart() const
{
	if (myMainPart)
		return myMainPart;
	return myParts.Count() == 1 ? myParts[0] : nullptr;
}

QP_RigidBody* PLP_PhysRep::GetMainBody() const
{
	const PLP_PhysPart* part = GetMainPart();
	return part ? part->GetBody() : nullptr;
}

QP_Ragdoll* PLP_PhysRep::GetRagdoll() const { return myRagdoll ? myRagdoll->myRagdoll : nullptr; }

// The depth is held to 0 to 3 to stay inside the table; without a main part the third factor, 2.1,
// is used.
f32 PLP_PhysRep::GetWaterDepthFactor() const
{
	static const f32 factors[4] = {1.2f, 1.7f, 2.1f, 2.3f};
	const PLP_PhysPart* part = GetMainPart();
	return factors[part ? std::clamp(part->GetWaterDepth(), 0, 3) : 2];
}

void PLP_PhysRep::TeleportMainPart(const QC_Matrix44& aPose)
{
	PLP_PhysPart* part = GetMainPart();
	if (!part)
		return;
	part->GetBody()->SetTransform(aPose);
	// Without this the body would carry its old velocity on from the new place.
	part->GetBody()->StopMotion();
	myTransform = aPose;
	++myTeleportCount;
	part->UpdateVisualRep(true);
}

void PLP_PhysRep::MoveMainPart(const QC_Matrix44& aPose)
{
	PLP_PhysPart* part = GetMainPart();
	if (!part)
		return;
	const QC_Vector3f target(aPose.m[3][0], aPose.m[3][1], aPose.m[3][2]);
	// A jump of more than 10 units is placed at once, as key-framing it would mean an extreme
	// velocity.
	if ((part->GetBody()->GetPosition() - target).Length2() > locTeleportDistance2)
	{
		TeleportMainPart(aPose);
		return;
	}
	myTransform = aPose;
	// The time passed is a third longer than the frame, and the added 0.001 keeps it above zero
	// when no time has elapsed: a frame of 0.02 gives about 0.0277.
	part->GetBody()->ApplyHardKeyFrame(aPose, f32(QI_Time::ourElapsedTime) * 1.333f + 0.001f);
	part->UpdateVisualRep(true);
}

// Puts parts that do not move by themselves back on their bones. The main part is left out because
// MoveMainPart and TeleportMainPart place it, and parts already moving freely keep their motion.
void PLP_PhysRep::ResetRestingParts()
{
	for (PLP_PhysPart* part : myParts)
		if (part != myMainPart && (!part->GetBody()->IsDynamic() || part->GetBody()->IsFixedUntilHit()))
			part->ResetToBone();
}

void PLP_PhysRep::ActivateParts()
{
	for (PLP_PhysPart* part : myParts)
		part->GetBody()->Activate();
}

void PLP_PhysRep::SetPartVelocities(const QC_Vector3f& aVelocity)
{
	for (PLP_PhysPart* part : myParts)
		part->GetBody()->SetLinearVelocity(aVelocity);
}

void PLP_PhysRep::Sink(f32 aDepth)
{
	// The sunk value is the whole depth applied so far: a later call lowers
	// the parts by what it adds.
	const f32 step = aDepth - mySunk;
	// Small increases add up because mySunk is left alone: after a depth of 0.5, a call with 0.55
	// does nothing and one with 0.7 lowers by the full 0.2. A smaller depth never raises the
	// parts.
	if (step < locMinSink)
		return;
	for (PLP_PhysPart* part : myParts)
	{
		// Dynamic bodies are left to the simulation.
		if (part->GetBody()->IsDynamic())
			continue;
		QC_Matrix44 pose = part->GetBody()->GetTransform();
		pose.m[3][1] -= step;
		part->GetBody()->SetTransform(pose);
		part->UpdateVisualRep(true);
	}
	mySunk = aDepth;
}

void PLP_PhysRep::UpdateRagdoll()
{
	if (myRagdoll && myRagdoll->myModel)
		myRagdoll->myRagdoll->ApplyToModelBones();
}

void PLP_PhysRep::UpdateRagdolls()
{
	for (PLP_PhysRep* rep : ourRagdollReps)
		rep->UpdateRagdoll();
}

// Listeners are neither owned nor checked for duplicates: one added twice is told twice. Each
// stays registered until Destroy clears the list, so it has to live that long.
void PLP_PhysRep::AddWakeListener(WakeListener* aListener)
{
	if (aListener)
		(void)myWakeListeners.Add(aListener);
}

void PLP_PhysRep::OnPartActivated()
{
	if (!myInWorldFlag)
		return;
	for (WakeListener* listener : myWakeListeners)
		listener->OnPartsWoken(*this);
}

void PLP_PhysRep::NotifyParts()
{
	if (myParts.Count() == 0 || !myInWorldFlag)
		return;
	for (PLP_PhysPart* part : myParts)
		if (part)
			part->UpdateVisualRep();
}

bool PLP_PhysRep::RemovePart(PLP_PhysPart* aPart) { return myParts.RemoveInOrder(aPart); }

// Takes out the main body only; other parts, joints and the ragdoll stay in. The flag drops even
// without a body, and from then on OnPartActivated and NotifyParts do nothing until AddToWorld.
void PLP_PhysRep::RemoveFromWorld()
{
	if (QP_RigidBody* body = GetMainBody(); body && GetWorld())
		GetWorld()->Remove(body);
	myInWorldFlag = false;
}

void PLP_PhysRep::AddToWorld()
{
	if (QP_RigidBody* body = GetMainBody(); body && GetWorld())
		GetWorld()->Insert(body);
	myInWorldFlag = true;
}

namespace
{
	// The parts' shapes in the 3D renderer's debug primitives.
	class PartDrawer final : public QP_ShapeDrawer
	{
	public:
		explicit PartDrawer(PL3D_Primitives& aPrimitives) : myPrimitives(aPrimitives) {}

		void DrawBox(const QC_Matrix44& aTransform, const QC_Vector3f& aHalfExtents) override
		{
			myPrimitives.DrawBox(PLP_PhysRep::ourPartColor, aHalfExtents, aTransform, false);
		}
		void DrawSphere(const QC_Matrix44& aTransform, float aRadius) override
		{
			PrivSphereAt(aTransform, 0.0f, aRadius);
		}
		// Capsules and cylinders lie along their z axis.
		void DrawCapsule(const QC_Matrix44& aTransform, float aRadius, float aLength) override
		{
			DrawCylinder(aTransform, aRadius, aLength);
			PrivSphereAt(aTransform, aLength * 0.5f, aRadius);
			PrivSphereAt(aTransform, -aLength * 0.5f, aRadius);
		}
		void DrawCylinder(const QC_Matrix44& aTransform, float aRadius, float aLength) override
		{
			// The box takes half sizes: radius 1 and length 4 give (1, 1, 2), reaching from -2 to
			// 2 along z. DrawCapsule adds its spheres at those two ends, so a capsule's length
			// excludes its caps.
			DrawBox(aTransform, QC_Vector3f(aRadius, aRadius, aLength * 0.5f));
		}
		void DrawConvex(const QC_Matrix44& aTransform, const QP_Shape& aShape) override
		{
			DrawBox(aTransform, aShape.GetHalfExtents());
		}

	private:
		// A sphere on the transform's z axis, aZ from its origin.
		void PrivSphereAt(const QC_Matrix44& aTransform, f32 aZ, f32 aRadius)
		{
			const f32(&m)[4][4] = aTransform.m;
			// Row 2 is the z axis and row 3 the origin in world space, so the centre is the origin
			// moved aZ along that axis.
			myPrimitives.DrawSphere(PLP_PhysRep::ourPartColor, m[3][0] + m[2][0] * aZ, m[3][1] + m[2][1] * aZ, m[3][2] + m[2][2] * aZ,
				aRadius, false);
		}

		PL3D_Primitives& myPrimitives;
	};
}

void PLP_PhysRep::DrawParts(PL3D_Primitives& aPrimitives)
{
	PartDrawer drawer(aPrimitives);
	DrawParts(drawer);
}

void PLP_PhysRep::DrawParts(QP_ShapeDrawer& aDrawer)
{
	for (PLP_PhysPart* part : myParts)
		if (QP_RigidBody* body = part->GetBody(); body && body->GetShape())
			body->GetShape()->Draw(*body, aDrawer);
}

void PLP_PhysRep::SetEventRecord(s32 aFirst, s32 aSecond, f32 aValue)
{
	myEventRecord.myFirst = aFirst;
	myEventRecord.mySecond = aSecond;
	myEventRecord.myValue = aValue;
	if (aValue > 0.0f)
		myEventRecord.mySetFlag = true;
}

/*
 * Tips over single pieces of a prop's model by overriding their bones. The constructor takes a
 * piece's place and ends from its position node; KnockOver captures the pose as three angles and
 * chooses the directions, and UpdateFall then turns the angles a little each frame until the tip
 * meets the ground. Position and rest height are shared by all these steps, and Reseat moves both
 * when the piece must follow the ground.
 */
#include "TVNP_Fence.h"

#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLP_Unit.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TVNO_CollisionInstance.h"
#include "TVNP_Prop.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locRestLift = 0.2f;
	constexpr f32 locTouchMargin = 0.8f;
	constexpr f32 locMaxSpeed = 6.0f;
	constexpr f32 locAcceleration = 20.0f;
	constexpr f32 locMaxRoll = 0.5f;

	QC_Vector3f locRow(const QC_Matrix33& aMatrix, s32 aRow)
	{
		return QC_Vector3f(aMatrix.m[aRow][0], aMatrix.m[aRow][1], aMatrix.m[aRow][2]);
	}

	// a then b, for row vectors.
	QC_Matrix33 locMultiply(const QC_Matrix33& a, const QC_Matrix33& b)
	{
		QC_Matrix33 out;
		for (s32 i = 0; i < 3; ++i)
		{
			for (s32 j = 0; j < 3; ++j)
				out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
		}
		return out;
	}

	QC_Matrix33 locRotationOf(const QC_Matrix44& aMatrix)
	{
		return QC_Matrix33(aMatrix.m[0][0], aMatrix.m[0][1], aMatrix.m[0][2], aMatrix.m[1][0], aMatrix.m[1][1], aMatrix.m[1][2], aMatrix.m[2][0],
			aMatrix.m[2][1], aMatrix.m[2][2]);
	}

	// Rounding can push a matrix element just past 1, for which asin would return NaN.
	f32 locClampUnit(f32 aValue)
	{
		return std::min(1.0f, std::max(-1.0f, aValue));
	}
}

TVNP_Fence* TVNP_Fence::Create(TVNP_Prop& anOwner, const char* anAnimatedNode, const char* aPositionNode, const QC_Matrix33& anElementRotation,
	f32 aHalfLength)
{
	const PL3D_Rep* rep = anOwner.GetModel();
	if (!rep || !rep->myModel)
		return nullptr;
	const s32 position = aPositionNode ? rep->myModel->GetBoneIndex(aPositionNode) : -1;
	// The position node is required, as the piece's place comes from it. The animated node may be
	// missing; its index is then -1 and the bone calls for it are skipped.
	if (position < 0)
		return nullptr;
	const s32 animated = anAnimatedNode ? rep->myModel->GetBoneIndex(anAnimatedNode) : -1;
	return new TVNP_Fence(anOwner, position, animated, anElementRotation, aHalfLength);
}

TVNP_Fence::TVNP_Fence(TVNP_Prop& anOwner, s32 aPositionNode, s32 anAnimatedNode, const QC_Matrix33& anElementRotation, f32 aHalfLength)
	: myOwner(anOwner)
	, myPositionNode(aPositionNode)
	, myAnimatedNode(anAnimatedNode)
	, myPosition(*anOwner.GetPosition())
	, myHalfLength(aHalfLength)
	, myElementRotation(anElementRotation)
	, myCapturedRotation(*anOwner.GetOrientation())
{
	// The position node's place and turn; the prop's own while the model
	// has not posed its bones yet.
	QC_Matrix33 node = *anOwner.GetOrientation();
	QC_Matrix44 matrix;
	const QR_MainObject* model = anOwner.GetModel()->myModel;
	// A translation of exactly zero is taken as a bone not posed yet, and the prop's own place and
	// turn stay in use.
	if (model->GetBoneMatrix(myPositionNode, matrix) && (matrix.m[3][0] != 0.0f || matrix.m[3][1] != 0.0f || matrix.m[3][2] != 0.0f))
	{
		myPosition = QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
		node = locRotationOf(matrix);
	}
	// The first row of the combined rotation is the piece's long axis. With a half length of 2, an
	// axis of (1, 0, 0) and a position of (10, 0, 5) the ends are (12, 0, 5) and (8, 0, 5).
	const QC_Vector3f along = locRow(locMultiply(myElementRotation, node), 0) * myHalfLength;
	myEndA = myPosition + along;
	myEndB = myPosition - along;
	myRestHeight = PrivGroundHeight(myPosition.x, myPosition.z) + locRestLift;
}

f32 TVNP_Fence::PrivGroundHeight(f32 anX, f32 aZ)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 ground = map ? map->GetGroundY(anX, aZ, false, true) : 0.0f;
	// Ground below zero counts as zero, as does a missing map: a height of -3 gives 0.
	return std::max(ground, 0.0f);
}

void TVNP_Fence::KnockOver(const QC_Vector3f& aFrom, f32 aSpeed, f32 aDelay)
{
	PL3D_Rep* rep = myOwner.GetModel();
	if (!rep || !rep->myModel)
		return;
	// The pose the fall starts from.
	QC_Matrix44 matrix;
	if (myAnimatedNode >= 0 && rep->myModel->GetBoneMatrix(myAnimatedNode, matrix))
	{
		const QC_Matrix33 rotation = locRotationOf(matrix);
		// A matrix with both of these elements zero is not used as a pose; the rotation captured
		// earlier stays.
		if (rotation.m[1][1] != 0.0f || rotation.m[0][0] != 0.0f)
			myCapturedRotation = rotation;
	}
	// These are the three angles PrivFallRotation turns back into a matrix, so the fall continues
	// from the captured pose. UpdateFall changes pitch and roll but leaves the heading alone.
	myPitch = -std::asin(locClampUnit(myCapturedRotation.m[2][1]));
	myRoll = std::asin(locClampUnit(myCapturedRotation.m[0][1]));
	myHeading = std::atan2(myCapturedRotation.m[2][0], myCapturedRotation.m[2][2]);
	// The side it is pushed to, against the owner model's axes.
	QC_Vector3f direction = myPosition - aFrom;
	const f32 length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
	// A push from exactly the piece's own position keeps the zero vector, and both direction flags
	// below become false.
	if (length > 0.0f)
		direction = direction * (1.0f / length);
	const QC_Matrix33& model = *myOwner.GetOrientation();
	const QC_Vector3f first = locRow(model, 0);
	const QC_Vector3f third = locRow(model, 2);
	// The sign of each dot product picks the side: along the owner's third axis for the pitch,
	// along its first for the roll.
	myFallForwardFlag = direction.x * third.x + direction.y * third.y + direction.z * third.z > 0.0f;
	myRollRightFlag = direction.x * first.x + direction.y * first.y + direction.z * first.z > 0.0f;
	mySpeed = aSpeed;
	if (myAnimatedNode >= 0)
	{
		(void)rep->myModel->PlayAnimationAtTime(QR_MakeAnimationId("HUR1"), QI_Time::ourCurrentTime, myAnimatedNode, false, true);
		f32 rows[9];
		for (s32 i = 0; i < 9; ++i)
			rows[i] = myCapturedRotation.m[i / 3][i % 3];
		(void)rep->myModel->SetBoneOverride(rows, myAnimatedNode, 0.0f);
	}
	// UpdateFall does nothing before this time, so a delay lets pieces fall one after another.
	myFallStartTime = QI_Time::ourCurrentTime + aDelay;
}

QC_Matrix33 TVNP_Fence::PrivFallRotation() const
{
	return TVNP_Prop::RotationFromAngles(myHeading, myPitch, myRoll);
}

bool TVNP_Fence::TouchesGround(const QC_Matrix33& aRotation) const
{
	// The tip lies three half lengths along the rotation's second row. For a half length of 1 and
	// an upright piece at height 0.2 it is at 3.2; over ground at 0 it touches once it sinks below
	// 0.8.
	const QC_Vector3f tip = myPosition + locRow(aRotation, 1) * (3.0f * myHalfLength);
	return PrivGroundHeight(tip.x, tip.z) > tip.y - locTouchMargin;
}

// True while the fall waits or goes on, false when it is over or the model is gone.
bool TVNP_Fence::UpdateFall(f32 aFrameTime)
{
	if (QI_Time::ourCurrentTime < myFallStartTime)
		return true;
	PL3D_Rep* rep = myOwner.GetModel();
	if (!rep || !rep->myModel)
		return false;
	// Tests the pose of the previous step before taking another, so the piece stays in the first
	// pose that touched.
	if (TouchesGround(PrivFallRotation()))
		return false;
	// The limit is tested before the increase, so the last increase may pass it. From speed 0, a
	// frame of 0.1 s gives speed 2 and a step of 0.2 radians.
	if (mySpeed < locMaxSpeed)
		mySpeed += locAcceleration * aFrameTime;
	const f32 step = mySpeed * aFrameTime;
	myPitch += myFallForwardFlag ? -step : step;
	// The roll stops at the limit: 0.45 plus a step of 0.1 becomes 0.5. A captured roll already
	// beyond it is kept.
	if (std::fabs(myRoll) < locMaxRoll)
		myRoll = std::min(locMaxRoll, std::max(-locMaxRoll, myRoll + (myRollRightFlag ? step : -step)));
	myPosition.y = myRestHeight;
	const QC_Matrix33 rotation = PrivFallRotation();
	f32 rows[9];
	for (s32 i = 0; i < 9; ++i)
		rows[i] = rotation.m[i / 3][i % 3];
	if (myAnimatedNode >= 0)
		(void)rep->myModel->SetBoneOverride(rows, myAnimatedNode, 0.0f);
	const f32 position[3] = { myPosition.x, myPosition.y, myPosition.z };
	(void)rep->myModel->SetBonePositionOverride(position, myPositionNode);
	return true;
}

bool TVNP_Fence::OverlapsUnit(const PLP_Unit& aUnit) const
{
	if (!aUnit.myUnitType || !aUnit.myUnitType->GetCollision().GetObject())
		return false;
	// The type's shape placed at the unit.
	TVNO_CollisionInstance shape(aUnit.myUnitType->GetCollision());
	shape.SetTransform(*aUnit.GetOrientation());
	shape.SetPosition(*aUnit.GetPosition());
	// Tests the line between the two ends, so a unit can hit the piece anywhere along its length.
	return shape.ContainsPoint(myEndB, myEndA);
}

void TVNP_Fence::Reseat()
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 ground = std::max(map ? map->GetGroundY(myPosition.x, myPosition.z, false, false) : 0.0f, 0.0f);
	myPosition.y = ground;
	// The rest height must move too, since UpdateFall writes it back into the position at each
	// step.
	myRestHeight = ground;
	PL3D_Rep* rep = myOwner.GetModel();
	if (!rep || !rep->myModel)
		return;
	const f32 position[3] = { myPosition.x, myPosition.y, myPosition.z };
	(void)rep->myModel->SetBonePositionOverride(position, myPositionNode);
}

// A rigid body of the physics world (type code 1) and its description
// record. The creator constructs the wrapper, fills a QP_RigidBodyInfo, calls
// CreateHavokBody, optionally adds listeners and sets owner and name, inserts
// it with QP_Engine::Insert and releases its reference when the owner keeps
// another. The body leaves the world through QP_Engine::Remove or its
// destructor (the last Release).
//
// A body made fixed until hit (MakeFixedUntilHit) stays fixed until the
// first contact its layer filter allows, or the first explosion that reaches
// it, then turns dynamic once; its activation listeners hear kind 1.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Vector3.h"
#include "QP_Object.h"

class btRigidBody;
class btDiscreteDynamicsWorld;
class QP_Engine;
class QP_Listener;
class QP_Shape;

struct QP_RigidBodyInfo
{
	enum MotionKind : s32
	{
		MOTION_KIND_FIXED = 0,
		MOTION_KIND_DYNAMIC = 1,
		MOTION_KIND_KEYFRAMED = 2,
	};

	// Rows 0 to 2 the rotation, row 3 the position.
	QC_Matrix44 myTransform;
	// Body space; the kit puts the centre of mass at the body's origin, so a
	// non-zero value is not applied.
	float myCentreOfMass[3] = {0.0f, 0.0f, 0.0f};
	QP_Shape* myShape = nullptr;
	float myFriction = 0.5f;
	float myRestitution = 0.5f;
	// Kilograms; dynamic bodies get the shape's inertia for this mass.
	float myMass = 0.0f;
	s32 myCollisionLayer = 0;
	s32 myCollisionGroup = 0;
	// 0 fixed, 2 keyframed, any other value dynamic.
	s32 myMotionKind = MOTION_KIND_FIXED;
	u8 myHighQualityFlag = 0;
};

class QP_RigidBody : public QP_Object
{
public:
	// The body's motion type.
	enum Motion : s32
	{
		MOTION_DYNAMIC = 1,
		MOTION_KEYFRAMED = 6,
		MOTION_FIXED = 7,
		MOTION_THIN_BOX_INERTIA = 8,
	};
	// Collision quality: 0 derived from the motion (no continuous collision),
	// 5 thin debris and 8 high quality (both with continuous collision).
	enum Quality : s32
	{
		QUALITY_FROM_MOTION = 0,
		QUALITY_THIN = 5,
		QUALITY_HIGH = 8,
	};

	QP_RigidBody();

	// Builds the kit body (not inserted into the world). Null, with an error
	// line, without a shape or when the body exists already.
	btRigidBody* CreateHavokBody(const QP_RigidBodyInfo& anInfo);
	[[nodiscard]] btRigidBody* GetPhysicsBody() const { return myBody; }

	// The transform refreshed from the kit body.
	const QC_Matrix44& GetTransform();
	void SetTransform(const QC_Matrix44& aTransform);
	// Gives the body the velocities that bring it to aTarget in aTimeStep
	// seconds (the next step of that length).
	void ApplyHardKeyFrame(const QC_Matrix44& aTarget, float aTimeStep);
	[[nodiscard]] QC_Vector3f GetPosition() const;
	[[nodiscard]] QC_Vector3f GetLinearVelocity() const;
	[[nodiscard]] QC_Vector3f GetAngularVelocity() const;
	// Ignored for fixed and keyframed bodies; otherwise wakes the body.
	void SetLinearVelocity(const QC_Vector3f& aVelocity);
	void StopMotion();
	void Activate();
	[[nodiscard]] bool IsDynamic() const;
	[[nodiscard]] bool IsActive() const;
	[[nodiscard]] float GetMass() const;
	[[nodiscard]] s32 GetMotionType() const { return myMotion; }
	[[nodiscard]] s32 GetQuality() const { return myQuality; }
	// Layers 0 to 31; in a world the body's pairs are filtered again.
	void SetCollisionLayer(s32 aLayer);
	// 0 for a wrapper without a kit body.
	[[nodiscard]] s32 GetCollisionLayer() const;
	[[nodiscard]] u32 GetCollisionFilterInfo() const;
	// The size of the shape's box in body space.
	[[nodiscard]] QC_Vector3f GetAabbExtents() const;
	// Whether aPoint lies closer than aLimit to the body's world box (0
	// inside it).
	[[nodiscard]] bool IsWithinDistance(const QC_Vector3f& aPoint, float aLimit) const;
	// Not copied: the text must outlive the body.
	void SetName(const char* aName) { myName = aName; }
	[[nodiscard]] const char* GetName() const { return myName; }
	void SetOwner(QP_Listener* anOwner) { myOwner = anOwner; }
	[[nodiscard]] QP_Listener* GetOwner() const { return myOwner; }
	[[nodiscard]] QP_Shape* GetShape() const { return myShape; }
	[[nodiscard]] bool IsInWorld() const;

	void AddActivationListener(QP_Listener* aListener);
	void AddCollisionListener(QP_Listener* aListener);
	// Nothing when the listener was not added.
	void RemoveActivationListener(QP_Listener* aListener);
	void RemoveCollisionListener(QP_Listener* aListener);

	void MakeFixedUntilHit();
	[[nodiscard]] bool IsFixedUntilHit() const { return myFixedUntilHitFlag; }

private:
	friend class QP_Engine;
	friend class QP_Explosion;

	~QP_RigidBody() override;
	// Fixed until hit: back to the dynamic motion it was made with (the engine
	// calls it outside the step), then kind 1 to the activation listeners.
	void PrivMakeDynamic();
	void PrivSendToListeners(const QC_GrowingArray<QP_Listener*>& aListeners, const struct QP_Event& anEvent);

	btRigidBody* myBody = nullptr;
	// The world the body is in, set by the engine.
	btDiscreteDynamicsWorld* myWorld = nullptr;
	QC_Matrix44 myTransform;
	QP_Listener* myOwner = nullptr;
	QP_Shape* myShape = nullptr;
	const char* myName = nullptr;
	QC_GrowingArray<QP_Listener*> myActivationListeners;
	QC_GrowingArray<QP_Listener*> myCollisionListeners;
	s32 myMotion = MOTION_FIXED;
	s32 myQuality = QUALITY_FROM_MOTION;
	// The mass and inertia of the dynamic motion (fixed until hit keeps them).
	float myDynamicMass = 0.0f;
	float myDynamicInertia[3] = {0.0f, 0.0f, 0.0f};
	s32 myDynamicMotion = MOTION_DYNAMIC;
	bool myFixedUntilHitFlag = false;
	// The activation state last reported to the activation listeners.
	bool myReportedActiveFlag = false;
};

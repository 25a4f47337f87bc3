// TVNP_GameObject_Static: a client world object with a place (a collision
// instance over a shared shape) and an object id from one process-wide
// counter (1000000 to 1999999, then back to 1000000). Round for the grids:
// they take the shape's bounding radius around the instance position.
// Its segment tests are the instance's. The ground and the water plane
// derive from it directly, everything with a model through
// TVNP_GameObject_Meshed.
//
// A post effect of an impact on an object with a model follows the model
// (the object is its holder) until the object detaches its effects.
//
// Holds one reference on its shape. Main thread only.
#pragma once

#include "PLP_Explosion.h"
#include "QC_Matrix33.h"
#include "TVNO_CollisionInstance.h"
#include "TVNP_GameObject.h"

#include <string>
#include <vector>

class TVNO_CollisionObject;
class PL3D_Rep;
class TVNO_PropType;
class PLP_EffectType;

class TVNP_GameObject_Static : public TVNP_GameObject, public PLP_Explosion::Holder
{
public:
	static constexpr s32 ourFirstId = 1000000;
	static constexpr s32 ourLastId = 1999999;

	// aShape may be null (the object then hits nothing); identity rotation,
	// position (0, 0, 0), the next object id.
	explicit TVNP_GameObject_Static(TVNO_CollisionObject* aShape);
	// Its decals go with it.
	~TVNP_GameObject_Static() override;

	s32 GetObjectType() const override { return 0; }
	void SetCollision(const TVNO_CollisionInstance& aCollision) override { myCollision.CopyTransform(aCollision); }
	f32 GetRadius() const override;
	const QC_Vector3f* GetPosition() const override { return &myCollision.GetPosition(); }
	void SetPosition(const QC_Vector3f& aPosition) override { myCollision.SetPosition(aPosition); }
	bool IsSimpleObject() const override { return true; }
	QC_Vector3f GetHalfExtents() const override;
	const QC_Matrix33* GetOrientation() const override { return &myCollision.GetRotation(); }

	const char* GetClassName() const override { return "TVNP_GameObject_Static"; }
	const char* GetMaterialName() const override { return nullptr; }
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
		u32 aFlags) const override;
	bool IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const override;
	PLCO_IPlayer* GetOwner() const override { return nullptr; }
	// The effect type of the impact's material (the effect's first type
	// when none is of that material; nothing without types): its explosion
	// and post effect go to anOwner (the post effect follows the model when
	// the object has one), then the scorch mark and the effect script. The
	// hit sound waits for the view's sound.
	void OnProjectileImpact(const PLP_ProjectileEffect* anEffect, const TVNP_ProjectileImpact& anImpact, PLP_EffectContainer& anOwner) override;
	// A scorch mark of one of the type's images on the model (none here).
	virtual void CreateScorchMark(const PLP_EffectType& /*aType*/, const TVNP_ProjectileImpact& /*anImpact*/) {}
	// The type's effect script, line by line (first word, any case):
	// "StartBloomFlash name [delay fade-in hold fade-out file]" plays the
	// bloom set-up once (the name alone: over 0, 0.2, 0 and 1.5 seconds,
	// from the current set-up file; a file outside the data root is
	// refused) when the bloom manager exists;
	// "CreateRadiationArea preset" puts a war-filter area of that preset at
	// the hit when the war filter exists; "KillZone inner outer"
	// (100 and 200 by default, at least one number; outer raised to inner)
	// destroys the standing buildings whose x and z distances to the hit are
	// both below inner and hurts those within outer (HUR2).
	static void RunEffectScript(const PLP_EffectType& aType, const TVNP_ProjectileImpact& anImpact);
	// Every decal the object owns goes; every attached effect ends now and
	// follows nothing any more (the effect container deletes it).
	void DetachEffects();
	// anEffect follows the model from now on, where it stands (false, not
	// attached, without a model).
	bool AttachEffect(PLP_Explosion& anEffect);
	// The holder of the post effects: the model's world transform.
	bool GetWorldTransform(QC_Matrix33& aRotationOut, QC_Vector3f& aPositionOut) const override;
	void RemoveAttachedExplosion(PLP_Explosion* anExplosion) override;
	const std::vector<PLP_Explosion*>& GetAttachedEffects() const { return myAttachedEffects; }
	// The model the object shows (none here) and its world cell (0).
	virtual PL3D_Rep* GetModel() const { return nullptr; }
	virtual s32 GetWorldCell() const { return 0; }

	s32 GetObjectId() const { return myObjectId; }
	TVNO_CollisionInstance& GetCollision() { return myCollision; }
	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }
	// Places the instance: rotation and position.
	void Place(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation);

	// Map angles (degrees) in radians, as the maps were placed: degrees *
	// (1/180) * 3.14, with 3.14 and not pi.
	static QC_Vector3f MapRadians(const QC_Vector3f& aHeadingPitchBankDegrees);
	// The rotation of heading, pitch and bank (radians), rows (ch cb + sp sh
	// sb, cp sb, sp ch sb - sh cb), (sp sh cb - ch sb, cp cb, sh sb + sp ch
	// cb), (sh cp, -sp, ch cp).
	static QC_Matrix33 RotationFromAngles(f32 aHeading, f32 aPitch, f32 aBank);
	// The type's shape; a type without one gets an axis-aligned box of its
	// bounds with its material, kept in the type for all its objects.
	static TVNO_CollisionObject* PropTypeShape(TVNO_PropType& aType);

	// The id the next static object takes.
	static s32 GetNextObjectId() { return ourNextObjectId; }
	static void SetNextObjectId(s32 anId) { ourNextObjectId = anId; }

protected:
	TVNO_CollisionInstance myCollision;

private:
	static void PrivStartBloomFlash(const std::string& aLine);
	static void PrivCreateRadiationArea(const std::string& aLine, const QC_Vector3f& aHit);

	std::vector<PLP_Explosion*> myAttachedEffects; // the effect container's
	s32 myObjectId;
	static inline s32 ourNextObjectId = ourFirstId;
};

// PLP_Explosion: one model shown for a limited time at a place (kind 1):
// the explosions and post effects of impacts (made from an effect type's
// explosion entry: turned by its impact orientation, with a random animation
// state, a debris push and optional physical parts) and the clouds (plain
// models). It may follow an object (the hit object that spawned a post effect
// on itself), fades out over the second half of its life when asked, and
// ends at its end time; a negative time to live never ends.
//
// Owned by the effect container (and listed by a followed object, which is
// told when the explosion goes). Owns its representation and its physical
// parts. Main thread only.
#pragma once

#include "PLP_Effect.h"
#include "PLP_EffectType.h"

#include "QC_Matrix33.h"
#include "QC_Vector3.h"

class PL3D_Rep;
class PLP_PhysRep;
struct PLP_EffectContext;

class PLP_Explosion : public PLP_Effect
{
public:
	// An object an explosion follows (a client game object): it gives its
	// world transform and lists the explosions attached to it.
	class Holder
	{
	public:
		virtual ~Holder() = default;
		// False when the object gives no transform this frame.
		virtual bool GetWorldTransform(QC_Matrix33& aRotationOut, QC_Vector3f& aPositionOut) const = 0;
		virtual void RemoveAttachedExplosion(PLP_Explosion* anExplosion) = 0;
	};

	// A cloud's model at aPosition, unrotated, without fading; null when the
	// model cannot be made.
	[[nodiscard]] static PLP_Explosion* Create(const PLP_EffectContext& aContext, const char* aModelFile, const QC_Vector3f& aPosition,
		f32 aTimeToLive);
	// An impact's model from an explosion entry; aDirection is the flight
	// direction, aNormal the hit normal. Null when the model cannot be made.
	[[nodiscard]] static PLP_Explosion* CreateFromEffectType(const PLP_EffectContext& aContext, const PLP_EffectType::Explosion& anEntry,
		const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, const QC_Vector3f& aNormal, bool aFadesFlag);
	~PLP_Explosion() override;

	bool Update() override;
	void DebugDraw() override;

	// Attaches the explosion to aHolder (null: none); the local transform
	// then counts relative to it.
	void SetFollowed(Holder* aHolder) { myFollowed = aHolder; }
	// Attaches the explosion to aHolder keeping its place: its transform
	// becomes the one relative to the holder's as it stands now. False (not
	// attached) when the holder gives no transform.
	bool AttachTo(Holder& aHolder);
	// The explosion ends at aTime and follows nothing any more (its holder
	// lets it go).
	void EndAt(f32 aTime)
	{
		myEndTime = aTime;
		myFollowed = nullptr;
	}
	// The rows (right, up, forward) an entry's orientation gives, from the
	// hit normal and the flight direction.
	static QC_Matrix33 OrientationOf(PLP_EffectType::Orientation anOrientation, const QC_Vector3f& aNormal, const QC_Vector3f& aDirection);

	f32 GetEndTime() const { return myEndTime; }
	f32 GetFadeStart() const { return myFadeStart; }
	bool IsFading() const { return myFadesFlag; }
	// The alpha the last update gave the model (255 until it fades).
	u32 GetAlpha() const { return myAlpha; }
	const QC_Matrix33& GetRotation() const { return myRotation; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	PL3D_Rep* GetRep() const { return myRep; }
	// The model's physical parts (an entry with a physics file); null: none.
	PLP_PhysRep* GetPhysRep() const { return myPhysRep; }
	const char* GetState() const { return myState; }

private:
	PLP_Explosion(const PLP_EffectContext& aContext, f32 aTimeToLive, bool aFadesFlag);

	const PLP_EffectContext& myContext;
	Holder* myFollowed = nullptr;
	f32 myEndTime;
	QC_Matrix33 myRotation;
	QC_Vector3f myPosition;
	bool myFadesFlag;
	f32 myFadeStart;
	u32 myAlpha = 255;
	PL3D_Rep* myRep = nullptr;
	PLP_PhysRep* myPhysRep = nullptr;
	const char* myState = nullptr;
};

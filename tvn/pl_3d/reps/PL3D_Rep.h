// PL3D_Rep: the 3D representation of one game object on screen (a unit, a
// prop or one of its parts, a projectile, a road piece, the surround mesh, a
// queued or scripted model): a model instance with the object's kind, flags,
// fade, scale, shadow and the parts that hang off it (wreck parts, add-ons,
// slot parts).
//
// Ownership: the representation owns its model instance, its shadow
// instance and its part lists with their parts' representations. The 3D
// world creates representations and lists them; whoever holds one (the
// presentation, the world's teardown) deletes it, and the destructor takes
// it out of the world's lists through ourUnregisterHook (installed by the
// world), so no list keeps a deleted representation. A representation may
// have no model instance (a queued model whose file did not load): every
// operation then does nothing.
//
// Main thread (and the loading thread while a match loads); not shared.
#pragma once

#include "PL3D_RepParts.h"

#include "QC_Types.h"

class QR_MainObject;
class TV3D_ShadowInstance;
class TV3D_UnitTrackEmitter;
class PL3D_WindSource;

class PL3D_Rep
{
public:
	// The kind code, set at creation.
	enum Kind : s32
	{
		KIND_UNIT = 0,
		KIND_PROP = 1, // props and the parts they create
		KIND_PROJECTILE = 2,
		KIND_QUEUED_MODEL = 3,
		KIND_ROAD = 5,
		KIND_SURROUND_MESH = 6,
		KIND_MODEL = 7, // plain and script models
		KIND_EXPLOSION_PROP = 8, // props of class 10
	};

	// Flag bits (myFlags).
	enum : u32
	{
		FLAG_ACTIVE = 1,
		FLAG_MEGAMAP = 2,
		FLAG_VOID = 16, // drawn in the void-prop list
		FLAG_NO_SHADOW = 32,
	};

	// Called by the destructor with the representation going away (the
	// world takes it out of its lists); null none.
	using UnregisterHook = void (*)(PL3D_Rep* aRep);
	static inline UnregisterHook ourUnregisterHook = nullptr;
	// Called by FadeOut (the world lists it with the fading ones); null none.
	using FadeOutHook = void (*)(PL3D_Rep* aRep);
	static inline FadeOutHook ourFadeOutHook = nullptr;
	// Live representations (tests see the world delete them).
	static inline s32 ourLiveCount = 0;

	PL3D_Rep();
	explicit PL3D_Rep(Kind aKind);
	virtual ~PL3D_Rep();
	PL3D_Rep(const PL3D_Rep&) = delete;
	PL3D_Rep& operator=(const PL3D_Rep&) = delete;

	// Takes aModel over (deleting a model held before).
	void SetModel(QR_MainObject* aModel);
	// Plays the four-character animation anId on the model from aTime.
	void SetAnimationState(u32 anId, f32 aTime);
	// Sets the scale when all three components are above 0; false otherwise.
	bool SetScale(const f32 (&aScale)[3]);
	bool HasUnitScale() const;
	// Takes the shadow instance over.
	void SetShadowInstance(TV3D_ShadowInstance* anInstance);
	// Hides or shows the representation (its visible flag; its track's
	// enabled flag follows, and its wind source is switched off while it is
	// hidden).
	void SetVisible(bool aVisibleFlag);
	bool IsVisibleFlag() const { return myVisibleFlag; }
	// Starts fading out at aSpeed (negative) and lists the representation
	// with the fading ones.
	void FadeOut(f32 aSpeed);
	// The model's alpha, 255 without a model.
	u32 GetAlpha() const;
	// The model update of a visible representation: the plain update when
	// the scale is exactly one (only while the alpha is not 0), else the
	// scaled update.
	void UpdateVisible();
	// The update of a representation not drawn this frame (its emitters
	// follow their owners).
	void UpdateHidden();
	// Sets the flags that follow the representation's state (active while
	// it has a model).
	void RefreshFlags();

	// Part lists (null when none); created by the world and owned here.
	PL3D_WreckPartList* CreateWreckParts();
	PL3D_AddonList* CreateAddons();
	PL3D_SlotList* CreateSlots();

	Kind myKind = KIND_MODEL;
	u32 myFlags = FLAG_ACTIVE;
	QR_MainObject* myModel = nullptr; // owned
	f32 myFadeSpeed = 0.0f; // below 0 fading out, above 0 fading in
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};
	TV3D_ShadowInstance* myShadowInstance = nullptr; // owned
	s32 myClass = 0; // the unit's or prop's class
	f32 myRandomFactor = 1.0f;
	u32 myState = 0; // the last animation state set
	f32 myStateTime = 0.0f;
	PL3D_WreckPartList* myWreckParts = nullptr; // owned
	PL3D_AddonList* myAddons = nullptr; // owned
	PL3D_SlotList* mySlots = nullptr; // owned
	TV3D_UnitTrackEmitter* myTrack = nullptr; // the unit's track (the tracks module's)
	bool myTrackEnabledFlag = true;
	// Stops the track (it keeps its marks) or starts it again (a new line).
	void SetTrackEnabled(bool anEnabledFlag);
	PL3D_MotionRecords* myMotionRecords = nullptr; // owned, units of classes 1, 4 and 5
	PL3D_WindSource* myWindSource = nullptr; // owned, helicopters' downwash; follows the model
	// A unit's radius (its type's), within which it bends trees; 0: its
	// model's bounding radius.
	f32 myUnitRadius = 0.0f;

	// --- Fades, the brightness pulse, alpha and orientation
	// (objects/PL3D_RepFades.cpp) ---

	// The brightness pulse: while it runs its value (0 to 254) brightens the
	// model when the world draws it.
	struct Pulse
	{
		bool myOnFlag = false;
		f32 myPhase = 0.0f; // radians
		f32 myEndTime = 0.0f; // seconds of the frame clock; 0 never ends
		f32 myAngularSpeed = 0.0f; // radians a second
		f32 myAttenuation = 0.0f;
		f32 myFactor = 1.0f; // 1 - attenuation
		s32 myValue = 0;
	};
	// Fades in over aSeconds (one second for 0 or less) and lists the
	// representation with the fading ones; false (nothing changed) while a
	// fade-out with deletion runs, without a model or when it is opaque.
	bool FadeIn(f32 aSeconds);
	// Fades out over aSeconds (one second for 0 or less); with aDeleteFlag
	// the world's fade step deletes the representation at alpha 0, and its
	// holder must not touch it again. False while a fade-out with deletion
	// runs.
	bool FadeOut(bool aDeleteFlag, f32 aSeconds);
	// The model's alpha for all bones, then that of every attached part whose
	// list is switched on.
	void SetAlpha(u32 anAlpha);
	// The colour (RGB) of every attached part whose list is switched on:
	// its model's for all bones, then its own parts'. The representation's
	// own model is not coloured here: its holder colours it through the
	// model.
	void SetColor(u32 aColour);
	// Starts (aFrequency in Hz, aDuration seconds, 0 never ending) or stops
	// the pulse; stopping sets the alpha to 255. Lists the representation
	// with the fading ones.
	void SetAlphaPulse(bool anOnFlag, f32 anAttenuation, f32 aFrequency, f32 aDuration);
	// One frame of the pulse and the fade (aNow and aFrameTime in seconds);
	// false when the representation leaves the fading list: its fade ended,
	// or it faded out with deletion and has been deleted.
	[[nodiscard]] bool UpdateFade(f32 aNow, f32 aFrameTime);
	// Heading, pitch and bank in radians (heading 0 looks along +z, positive
	// pitch looks down).
	void SetOrientationHPB(f32 aHeading, f32 aPitch, f32 aBank);
	// Forward along aDirection (kept when it is zero), never rolling.
	void SetDirection(const f32 (&aDirection)[3]);
	// -asin of the forward row's y; 0 without a model.
	f32 GetPitch() const;
	// Writes the model's position; a prop listed in a world cell follows its
	// cell through ourMoveHook (installed by the world).
	void SetPosition(const f32 (&aPosition)[3]);
	using MoveHook = void (*)(PL3D_Rep* aRep, const f32 (&anOldPosition)[3]);
	static inline MoveHook ourMoveHook = nullptr;

	bool myDeleteWhenFadedFlag = false;
	Pulse myPulse;

private:
	bool myVisibleFlag = true;
};


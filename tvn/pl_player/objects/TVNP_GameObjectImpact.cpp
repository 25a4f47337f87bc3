// The client objects' side of a projectile's impact: the effect type of the
// struck material, its explosion and post effect in the effect container,
// its scorch mark on the model and its effect script.
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Ground.h"
#include "TVNP_GameObject_Meshed.h"

#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectType.h"
#include "PLP_Projectile.h"
#include "PLCO_ProjectileMover.h"
#include "PLP_ProjectileEffect.h"
#include "PL3D_DecalManager.h"
#include "PL3D_Rep.h"
#include "QF_Path.h"
#include "QI_Time.h"
#include "TV3D_BloomManager.h"
#include "TV3D_WarFilter.h"
#include "QR_MainObject.h"
#include "QR_DecalManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace
{
	// How far past the projectile's current position a scorch mark is
	// projected.
	constexpr f32 locScorchReach = 25.0f;
	// Compared with a squared length, so it stands for a flight of about 0.0032 units; anything
	// shorter has no usable direction.
	constexpr f32 locShortestFlight2 = 0.00001f;
	constexpr f32 locDefaultInner = 100.0f;
	constexpr f32 locDefaultOuter = 200.0f;
	// The scan formats below spell this width out as %1023s and the buffers add one byte for the
	// terminator, so buffers and formats have to change together.
	constexpr size_t locLongestWord = 1023;
	// A bloom flash named without its timings.
	constexpr f32 locFlashDelay = 0.0f;
	constexpr f32 locFlashFadeIn = 0.2f;
	constexpr f32 locFlashHold = 0.0f;
	constexpr f32 locFlashFadeOut = 1.5f;
}

// Without an effect, or without a type for the material, nothing happens at all. CreateScorchMark
// is virtual and leaves no mark in this class, yet the script still runs, so an object without a
// model can flash the screen or destroy buildings.
void TVNP_GameObject_Static::OnProjectileImpact(const PLP_ProjectileEffect* anEffect, const TVNP_ProjectileImpact& anImpact,
	PLP_EffectContainer& anOwner)
{
	const PLP_EffectType* type = anEffect ? anEffect->GetEffectType(anImpact.myMaterial) : nullptr;
	if (!type)
		return;
	// The explosion and the post effect, chosen by the same material; the
	// post effect follows the model.
	PLP_Explosion* post = anOwner.SpawnImpactEffects(anEffect, anImpact.myMaterial, anImpact.myHit, anImpact.myDirection, anImpact.myNormal);
	if (post)
		(void)AttachEffect(*post);
	CreateScorchMark(*type, anImpact);
	RunEffectScript(*type, anImpact);
}

// Runs after a derived class's destructor, so the model is out of reach here; DetachEffects needs
// just the effect list and the object id, which belong to this class.
TVNP_GameObject_Static::~TVNP_GameObject_Static()
{
	DetachEffects();
}

// Rows 0 to 2 of the model's matrix hold the rotation and row 3 the translation. On false both
// outputs are left untouched.
bool TVNP_GameObject_Static::GetWorldTransform(QC_Matrix33& aRotationOut, QC_Vector3f& aPositionOut) const
{
	const PL3D_Rep* rep = GetModel();
	if (!rep || !rep->myModel)
		return false;
	const QC_Matrix44& matrix = rep->myModel->myMatrix;
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			aRotationOut.m[r][c] = matrix.m[r][c];
	aPositionOut = QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
	return true;
}

// The effect is listed after AttachTo has accepted it. The list holds plain pointers to effects it
// does not own, so one that dies early has to leave through RemoveAttachedExplosion, or
// DetachEffects would call a dead object.
bool TVNP_GameObject_Static::AttachEffect(PLP_Explosion& anEffect)
{
	if (!anEffect.AttachTo(*this))
		return false;
	myAttachedEffects.push_back(&anEffect);
	return true;
}

// Takes out each entry equal to the pointer; a pointer that is not in the list changes nothing.
void TVNP_GameObject_Static::RemoveAttachedExplosion(PLP_Explosion* anExplosion)
{
	myAttachedEffects.erase(std::remove(myAttachedEffects.begin(), myAttachedEffects.end(), anExplosion), myAttachedEffects.end());
}

void TVNP_GameObject_Static::DetachEffects()
{
	for (PLP_Explosion* effect : myAttachedEffects)
		effect->EndAt(QI_Time::ourCurrentTime);
	myAttachedEffects.clear();
	// The key is the id that CreateScorchMark passes as the decals' group, so both have to keep
	// using the same id.
	if (QR_DecalManager::ourManager)
		QR_DecalManager::ourManager->RemoveKeyFromAllSets(myObjectId);
}

void TVNP_GameObject_Meshed::CreateScorchMark(const PLP_EffectType& aType, const TVNP_ProjectileImpact& anImpact)
{
	const PL3D_Rep* model = GetModel();
	if (!model)
		return;
	const PLP_EffectType::ScorchMark* image = aType.GetRandomScorchMark();
	if (!image)
		return;
	// The direction comes from the projectile's last step. From (0, 0, 0) to (3, 0, 4) the squared
	// length is 25, the unit direction (0.6, 0, 0.8) and the end point 25 units further on is (18,
	// 0, 24).
	QC_Vector3f flight = anImpact.myCurrent - anImpact.myPrevious;
	const f32 length2 = flight.x * flight.x + flight.y * flight.y + flight.z * flight.z;
	if (length2 < locShortestFlight2)
		return;
	flight = flight * (1.0f / std::sqrt(length2));
	const QC_Vector3f end = anImpact.myCurrent + flight * locScorchReach;
	// Maps a draw to a fraction: 16384 gives 0.5, so radii of 2 and 6 give a mark of radius 4.
	const f32 u = f32(PLP_EffectRandom::Next()) / 32768.0f;
	const f32 radius = image->myMinRadius + (image->myMaxRadius - image->myMinRadius) * u;
	PL3D_DecalManager* decals = PL3D_DecalManager::GetInstance();
	if (!decals || !model->myModel)
		return;
	// The shot's segment runs from outside the model through it: the first
	// surface it meets takes the mark, at the finest level of detail; the
	// object id is the decals' group, by which they leave with it.
	const f32 start[3] = {anImpact.myPrevious.x, anImpact.myPrevious.y, anImpact.myPrevious.z};
	const f32 through[3] = {end.x, end.y, end.z};
	decals->CreateDecal(model->myModel, start, through, radius, image->myImage, GetObjectId(), 1);
}

// Reads the command word of each line and hands the whole line on, so each command scans its own
// arguments. Unknown words are skipped without a message, and a line that lacks its arguments does
// not stop the ones after it.
void TVNP_GameObject_Static::RunEffectScript(const PLP_EffectType& aType, const TVNP_ProjectileImpact& anImpact)
{
	const std::string& script = aType.GetEffectScript();
	size_t at = 0;
	while (at < script.size())
	{
		size_t end = script.find_first_of("\r\n", at);
		if (end == std::string::npos)
			end = script.size();
		const std::string line = script.substr(at, end - at);
		// The position moves on before the line is examined, since the continue statements below
		// would otherwise loop on the same line for ever. Runs of line ends count as one, which
		// covers both "\r\n" and empty lines.
		at = script.find_first_not_of("\r\n", end);
		if (at == std::string::npos)
			at = script.size();

		char command[locLongestWord + 1] = {};
		if (std::sscanf(line.c_str(), "%1023s", command) != 1)
			continue;
		if (strcasecmp(command, "KillZone") == 0)
		{
			f32 inner = locDefaultInner;
			f32 outer = locDefaultOuter;
			// The skipped command word is not counted, so the result is the number of distances
			// read. A bare "KillZone" does nothing; "KillZone 150" keeps the outer default of 200.
			if (std::sscanf(line.c_str(), "%*s %f %f", &inner, &outer) < 1)
				continue;
			// With "KillZone 300" the outer distance would stay at 200, inside the inner one; it
			// becomes 300.
			outer = std::max(outer, inner);
			if (PLP_BuildingContainer* buildings = PLP_BuildingContainer::GetInstance())
				buildings->ApplyKillZone(anImpact.myHit, inner, outer);
		}
		else if (strcasecmp(command, "StartBloomFlash") == 0)
			PrivStartBloomFlash(line);
		else if (strcasecmp(command, "CreateRadiationArea") == 0)
			PrivCreateRadiationArea(line, anImpact.myHit);
	}
}

void TVNP_GameObject_Static::PrivStartBloomFlash(const std::string& aLine)
{
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	if (!bloom)
		return;
	char name[locLongestWord + 1] = {};
	char file[locLongestWord + 1] = {};
	f32 delay = 0.0f;
	f32 fadeIn = 0.0f;
	f32 hold = 0.0f;
	f32 fadeOut = 0.0f;
	// The count decides between the two forms: 6 is the full line, and 1 to 5 fall back to the
	// name alone, with any timings already read ignored.
	const s32 fields = std::sscanf(aLine.c_str(), "%*s %1023s %f %f %f %f %1023s", name, &delay, &fadeIn, &hold, &fadeOut, file);
	if (fields < 1)
		return;
	// The full line names its timings and set-up file (a data name, kept
	// inside the data root); the name alone is a short flash of the current
	// file's set-up.
	if (fields == 6)
	{
		char path[QF_Path::MAX_DISK_PATH];
		// A file name that JoinConfined refuses plays nothing; it does not fall back to the short
		// flash.
		if (QF_Path::JoinConfined("", file, path, sizeof(path)))
			bloom->PlayOnce(name, delay, fadeIn, hold, fadeOut, path);
	}
	else
		bloom->PlayOnce(name, locFlashDelay, locFlashFadeIn, locFlashHold, locFlashFadeOut, "");
}

void TVNP_GameObject_Static::PrivCreateRadiationArea(const std::string& aLine, const QC_Vector3f& aHit)
{
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	if (!filter)
		return;
	char preset[locLongestWord + 1] = {};
	if (std::sscanf(aLine.c_str(), "%*s %1023s", preset) != 1)
		return;
	const f32 position[3] = {aHit.x, aHit.y, aHit.z};
	(void)filter->AddArea(position, preset);
}

// Tests the segment against the objects, builds the impact and lets the struck object play it.
// aHitOut is written on true alone.
bool TVNP_GameObjectContainer::StrikeObject(const PLP_Projectile& aProjectile, const QC_Vector3f& aFrom, const QC_Vector3f& aTo,
	PLP_EffectContainer& anOwner, QC_Vector3f& aHitOut)
{
	TVNP_ProjectileImpact impact;
	TVNP_GameObject* object = nullptr;
	// Just the closest hit counts: when that is the ground or the water the answer is false, even
	// if an object stands behind it on the segment.
	if (!FindClosestHit(aFrom, aTo, impact.myHit, impact.myNormal, object, impact.myMaterial, 0, nullptr) || !object ||
		object == static_cast<TVNP_GameObject*>(myGround) || object == static_cast<TVNP_GameObject*>(myWater))
		return false;
	if (const PLCO_ProjectileMover* mover = aProjectile.GetMover())
	{
		// The mover's own step is preferred to the tested segment, because the scorch mark and the
		// direction are derived from these two points.
		impact.myPrevious = mover->GetPreviousPosition();
		impact.myCurrent = mover->GetPosition();
	}
	else
	{
		impact.myPrevious = aFrom;
		impact.myCurrent = aTo;
	}
	const QC_Vector3f flight = impact.myCurrent - impact.myPrevious;
	const f32 length = std::sqrt(flight.x * flight.x + flight.y * flight.y + flight.z * flight.z);
	// A projectile that has not moved keeps a zero direction instead of dividing by zero.
	impact.myDirection = length > 0.0f ? flight * (1.0f / length) : flight;
	object->OnProjectileImpact(aProjectile.GetProjectileEffect(), impact, anOwner);
	object->OnHit();
	aHitOut = impact.myHit;
	return true;
}

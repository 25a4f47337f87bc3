// A tree's frame: its wind (the wind field or the manager's wind, the sway
// waves of its cell with the impulse they start) and its deformation (the
// squash of the units over it, its fall, the push-over model, the push by a
// unit and the birds).
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeDamage.h"
#include "TV3D_SpeedTreeEffects.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeUnit.h"
#include "TV3D_SwayWave.h"
#include "TV3D_WindSystem.h"

#include "QC_Vector3.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locPi = 3.14159265f;

	f32 locDistance(const f32 (&aA)[3], const f32 (&aB)[3])
	{
		const f32 dx = aA[0] - aB[0], dy = aA[1] - aB[1], dz = aA[2] - aB[2];
		return std::sqrt(dx * dx + dy * dy + dz * dz);
	}
}

// Adds up the base wind, the pushes of the cell's waves and a fading impulse, then stores the
// result in myWind, the swayed matrix and the shadow offset. It reads two older values: myWind
// from the previous call, for step 3, and myWorldMatrix, which UpdateDeformation writes.
void TV3D_SpeedTreeObject::UpdateWind()
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	const f32 now = QI_Time::ourCurrentTime.load();
	// 1. The base wind: the wind field's, else the manager's swept over the
	// map by a slow wave.
	f32 base[3] = {0.0f, 0.0f, 0.0f};
	const TV3D_WindSystem* field = manager ? manager->GetWindSystem() : nullptr;
	if (myWindSource == 1 && field)
	{
		const QC_Vector3f wind = field->GetWind(QC_Vector3f(myPosition[0], 0.0f, myPosition[2]));
		base[0] = wind.x;
		base[2] = wind.z;
	}
	else if (manager)
	{
		const f32 r = std::sqrt(myPosition[0] * myPosition[0] + myPosition[2] * myPosition[2]);
		// The gust factor g runs from -0.5 to 1, so the wind briefly turns back on itself. The
		// phase depends on the distance from the map's origin. With a strength of 1 the wind
		// swings between -1 and 2 times the direction.
		const f32 g = (std::sin(std::sin(r * 0.02f) * 3.926991f + now) + 1.0f) * 0.75f - 0.5f;
		for (s32 k = 0; k < 3; ++k)
			base[k] = g * (manager->myWindStrength + 1.0f) * manager->myWindDirection[k];
	}
	// 2. The sway waves of the cell.
	f32 sum[3] = {0.0f, 0.0f, 0.0f};
	const bool wasActiveFlag = myImpulseActiveFlag;
	// The flag is raised before the waves are asked, and GetWaveWind gets the tree itself. Step 3
	// starts an impulse only if the flag is still up after the loop and was down before this call.
	myImpulseActiveFlag = true;
	if (const QC_GrowingArray<void*>* waves = manager ? TV3D_SpeedTreeCellList(myCell, 0) : nullptr)
		for (void* entry : *waves)
		{
			f32 push[3];
			manager->GetWaveWind(*static_cast<const TV3D_SwayWave*>(entry), *this, push);
			for (s32 k = 0; k < 3; ++k)
				sum[k] += push[k];
		}
	// 3. The impulse starts once the pushes end.
	if (myImpulseActiveFlag && !wasActiveFlag)
	{
		f32 vector[3];
		// myWind still holds the previous call's final wind here, so this must come before step 6
		// overwrites it.
		for (s32 k = 0; k < 3; ++k)
			vector[k] = myWind[k] + sum[k];
		myImpulseMagnitude = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
		if (myImpulseMagnitude > 0.0f)
			for (s32 k = 0; k < 3; ++k)
				myImpulseDirection[k] = vector[k] / myImpulseMagnitude;
	}
	// 4.
	if (myImpulseActiveFlag)
	{
		const f32 e = now - myImpulseStartTime;
		if (e < myImpulseDuration)
		{
			const f32 u = e / myImpulseDuration;
			// The swing fades linearly while the cosine runs through 12 radians, almost two full
			// swings. Halfway, at u = 0.5, it is 0.5 * cos(6), about 0.48 of the magnitude.
			const f32 swing = myImpulseMagnitude * (1.0f - u) * std::cos(u * 12.0f);
			for (s32 k = 0; k < 3; ++k)
				sum[k] += myImpulseDirection[k] * swing;
		}
		else
			myImpulseActiveFlag = false;
	}
	// 5.
	const f32 length2 = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2];
	// The pushes and the impulse together are capped at a length of 50, compared squared to spare
	// the root. A sum of (60, 80, 0) has length 100 and becomes (30, 40, 0). The base wind is
	// added later and is not capped.
	if (length2 > 2500.0f)
	{
		const f32 cut = 50.0f / std::sqrt(length2);
		for (f32& v : sum)
			v *= cut;
	}
	// 6.
	const f32 scale = (myFlags & FLAG_NO_WIND) || !myTemplate ? 0.0f : std::min(1.0f, 4.0f * myLod) * myTemplate->myWindFactor;
	// From a myLod of 0.25 upwards the template's full wind factor applies; at 0.1 it is 0.4 of
	// that. Without a template the tree stands still.
	for (s32 k = 0; k < 3; ++k)
		myWind[k] = (sum[k] + base[k]) * scale;
	// 7.
	f32 sway[3] = {myWind[0], myWind[1], myWind[2]};
	// The translation below is applied before the world matrix, in the tree's own space. A turned
	// tree therefore needs the wind rotated back through its base matrix, or it would sway off the
	// wind's direction.
	if (myHeading != 0.0f)
		for (s32 i = 0; i < 3; ++i)
			sway[i] = myBaseMatrix.m[i][0] * myWind[0] + myBaseMatrix.m[i][1] * myWind[1] + myBaseMatrix.m[i][2] * myWind[2];
	QC_Matrix44 translation;
	translation.m[3][0] = sway[0];
	translation.m[3][1] = sway[1];
	translation.m[3][2] = sway[2];
	QC_Matrix44::Multiply(mySwayedWorldMatrix, translation, myWorldMatrix);
	// 8. The ground shadow's offset: the wind seen from the light.
	if (manager)
	{
		const QC_Matrix44& frame = manager->myLightFrame;
		f32 u[3];
		for (s32 i = 0; i < 3; ++i)
			u[i] = -(frame.m[i][0] * myWind[0] + frame.m[i][1] * myWind[1] + frame.m[i][2] * myWind[2]);
		myShadowWindOffset[0] = std::clamp(0.0075f * u[0], -0.25f, 0.25f);
		myShadowWindOffset[1] = std::clamp(-0.0075f * u[2], -0.125f, 0.125f);
	}
}

// Builds one deformation in the tree's own space, squash or fall, and puts it before the base
// matrix. Steps 6 to 8 only queue models and change state, so a push shows in the matrix from a
// later call on.
void TV3D_SpeedTreeObject::UpdateDeformation(u32 aMode)
{
	TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	const f32 now = QI_Time::ourCurrentTime.load();
	const f32 dt = QI_Time::ourElapsedTime.load();
	// 1.
	const bool squashFlag = !myFallMotion && (aMode & MODE_SQUASH) && (myFlags & FLAG_SMALL);
	// A knockable tree that still stands counts as falling too, or the early return would skip the
	// push test of step 7.
	const bool fallingFlag = myFallMotion || (myFlags & FLAG_KNOCKABLE);
	const bool effectsFlag = (aMode & MODE_EFFECTS) && !(aMode & MODE_NO_EFFECTS) && (myFlags & FLAG_BIRD_READY);
	// 2.
	if (!squashFlag && !fallingFlag && !effectsFlag)
	{
		// The base matrix is restored once after the last deformed frame; later idle frames return
		// without copying it.
		if (myMatrixStaleFlag)
		{
			myWorldMatrix = myBaseMatrix;
			myMatrixStaleFlag = false;
		}
		return;
	}
	// 3.
	QC_Matrix44 deformation;
	myMatrixStaleFlag = true;
	const QC_GrowingArray<void*>* units = manager ? TV3D_SpeedTreeCellList(myCell, 1) : nullptr;
	const f32 h = GetHeight(true);
	// 4.
	if (squashFlag)
	{
		// The tree rises again by 0.677 per unit of time, from flat to full height in about 1.5.
		// The units below can only lower this value, and the strongest squash wins rather than
		// their product.
		f32 c = std::min(1.0f, mySquash + dt * 0.677f);
		const f32 reach = myTemplate ? myTemplate->myRadius : 0.0f;
		if (units)
			for (void* entry : *units)
			{
				const TV3D_SpeedTreeUnit& unit = *static_cast<const TV3D_SpeedTreeUnit*>(entry);
				if (locDistance(myPosition, unit.myPosition) > reach + unit.myRadius)
					continue;
				c = std::min(c, TV3D_SpeedTree::GetSquashFactor(*this, unit));
				if (c < 0.05f)
					break;
			}
		for (s32 k = 0; k < 3; ++k)
			deformation.m[1][k] *= c;
		mySquash = c;
	}
	// 5.
	f32 endPhase = 0.0f;
	if (myFallMotion)
	{
		const f32 e = now - myFallStartTime;
		const f32 total = myFallDuration;
		// A duration of zero counts as a finished fall and avoids the division.
		const f32 t = total > 0.0f ? std::max(0.0f, e / total) : 1.0f;
		const f32 over = std::max(0.0f, e - total);
		f32 p = t;
		if (total > 1.0f)
		{
			// The end phase covers the last fifth of the fall: t = 0.8 gives 0, 0.9 gives 0.5 and
			// 1 gives 1.
			endPhase = std::clamp(std::clamp(t - 0.8f, 0.0f, 1.0f) * 5.0f, 0.0f, 1.0f);
			const f32 u = 1.25f * t;
			if (u < 0.0f)
				p = 0.0f;
			else if (u > 1.0f)
				p = 1.0f;
			else if (u < 0.12f)
			{
				// The first 12% of the curve is a slight lean of up to 0.02 and back, before the
				// fourth power takes over close to zero.
				const f32 f = 8.333334f * u;
				p = std::sin((2.0f * f - f * f) * locPi) * 0.02f;
			}
			else
				p = u * u * u * u;
			// The rebound after landing: at t = 0.9 the fall is lifted back to 0.94, and it
			// settles at 1 when t reaches 1.
			p -= std::sin(endPhase * locPi) * 0.06f;
			if (p >= 1.0f && endPhase < 0.5f)
				p -= 0.01f;
		}
		else
			// A short fall: its end phase is reached with the fall.
			endPhase = t >= 1.0f ? 1.0f : 0.0f;
		// Holding p at 0.999 keeps the motion just short of its full time, so the tree stays down.
		// A fading tree is held for 3 time units while myFade drops, 0.5 after 1.5, and then 1.01
		// lets the motion pass its end.
		if (p >= 0.999f)
		{
			if (myFlags & FLAG_NO_WIND)
				p = 0.999f;
			else if (myFlags & FLAG_FALL_FADES)
			{
				const f32 o = over / 3.0f;
				myFade = std::max(0.0f, 1.0f - o);
				p = o < 1.0f ? 0.999f : 1.01f;
			}
		}
		QC_Matrix44 fall;
		const bool endFlag = myFallMotion->Evaluate(total * p, fall);
		QC_Matrix44 squashed;
		QC_Matrix44::Multiply(squashed, deformation, fall);
		deformation = squashed;
		// The tree owns its motion and frees it here. Clearing FLAG_KNOCKABLE also keeps step 7
		// from pushing the tree again in this same call.
		if (endFlag)
		{
			if (myFlags & FLAG_FALL_FADES)
				myFade = 0.0f;
			delete myFallMotion;
			myFallMotion = nullptr;
			myFlags &= ~(FLAG_KNOCKABLE | FLAG_FALL_FADES);
		}
	}
	// 6. The push-over model, once, as the fall ends.
	if (!(myFlags & FLAG_PUSH_OVER_SPAWNED) && endPhase > 0.95f && myTemplate && !myTemplate->myPushOverModel.IsEmpty()
		&& !HasDamageModel(1u << 4) && manager)
	{
		TV3D_SpeedTreeDamage& damage = GetDamage();
		const f32 along[3] = {damage.myTarget[0] - myPosition[0], damage.myTarget[1] - myPosition[1],
			damage.myTarget[2] - myPosition[2]};
		myFlags |= FLAG_PUSH_OVER_SPAWNED;
		manager->QueueSpawn(*this, TV3D_SpeedTreeDamage::SLOT_PUSH_OVER, myTemplate->myPushOverModel.GetText(), damage.myTarget,
			along, 3.0f);
	}
	// 7. A unit pushes the tree over.
	if (!(aMode & MODE_NO_EFFECTS) && (myFlags & FLAG_KNOCKABLE) && !myFallMotion && !(myFlags & FLAG_TALL) && units && manager)
		for (void* entry : *units)
		{
			const TV3D_SpeedTreeUnit& unit = *static_cast<const TV3D_SpeedTreeUnit*>(entry);
			if (locDistance(myPosition, unit.myPosition) > unit.myRadius || !manager->TryPushOver(*this, unit))
				continue;
			TV3D_SpeedTreeDamage& damage = GetDamage();
			f32 n[3] = {myPosition[0] - unit.myPosition[0], myPosition[1] - unit.myPosition[1], myPosition[2] - unit.myPosition[2]};
			const f32 length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
			// The target lies half the tree's height away from the unit: for a tree 10 high with
			// the unit to its west, 5 to the east. Step 6 later spawns the push-over model there.
			for (s32 k = 0; k < 3; ++k)
				damage.myTarget[k] = myPosition[k] + (length > 0.0f ? n[k] / length : 0.0f) * h * 0.5f;
			myFlags &= ~(FLAG_BURNABLE | FLAG_BIRD_READY | FLAG_CAN_FALL);
			myFlags |= FLAG_FALL_FADES | FLAG_KNOCKED;
			break;
		}
	// 8. The birds fly up before a unit coming near.
	if (effectsFlag && manager && units && !HasDamageModel(1u << 8) && myTemplate && !myTemplate->myBirdModel.IsEmpty())
	{
		f32(&timing)[4] = manager->myEffectSpawnTiming;
		const f32 cx = myPosition[0] - manager->myCameraPosition[0], cz = myPosition[2] - manager->myCameraPosition[2];
		if (now - timing[0] > timing[3] && std::sqrt(cx * cx + cz * cz) < 150.0f)
			for (void* entry : *units)
			{
				const TV3D_SpeedTreeUnit& unit = *static_cast<const TV3D_SpeedTreeUnit*>(entry);
				const f32 reach = myTemplate->myBirdDistance;
				// Only a unit that crosses into reach since its previous position counts. With a
				// reach of 20, moving from 22 to 19 starts the birds, while standing at 19 does
				// not.
				if (!(locDistance(myPosition, unit.myPosition) <= reach && locDistance(myPosition, unit.myPreviousPosition) > reach))
					continue;
				f32 direction[3] = {unit.myPosition[0] - myPosition[0], unit.myPosition[1] - myPosition[1],
					unit.myPosition[2] - myPosition[2]};
				if (direction[0] == 0.0f && direction[1] == 0.0f && direction[2] == 0.0f)
					direction[2] = 1.0f;
				const f32 at[3] = {myPosition[0], myPosition[1] + h * myTemplate->myBirdHeightFraction, myPosition[2]};
				myFlags &= ~FLAG_BIRD_READY;
				timing[0] = now;
				// The timing is the manager's, so one tree's birds delay those of the others. The
				// next gap is drawn between timing[1] and timing[2]: 5 and 15 with a half-way
				// random value give 10.
				timing[3] = timing[1] + (timing[2] - timing[1]) * f32(manager->NextRandom()) / 32767.0f;
				manager->QueueSpawn(*this, TV3D_SpeedTreeDamage::SLOT_BIRDS, myTemplate->myBirdModel.GetText(), at, direction,
					myTemplate->myBirdFadeTime);
				break;
			}
	}
	// 9.
	QC_Matrix44::Multiply(myWorldMatrix, deformation, myBaseMatrix);
}

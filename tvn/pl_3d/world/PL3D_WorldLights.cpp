// PL3D_World: the light adjustments the renderer's console commands make on
// the map's sun and the environment's ambient colour.
#include "PL3D_World.h"

#include "PL3D_Environment.h"
#include "TV3D_MoodManager.h"

#include "PLCO_Map.h"
#include "QC_Vector3.h"
#include "QR_Light.h"

#include <cmath>

// Clears the flag that ApplyFogSettings tests before a mood may override the environment's fog, so
// the setters calling this also end the mood fog.
void PL3D_World::PrivMoodsOff()
{
	if (TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance())
		moods->myEnabledFlag = false;
}

void PL3D_World::SetSunColor(u32 aColor)
{
	PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return;
	// Unpacks 0x00RRGGBB to 0..1 and ignores the top byte: 0xFF8000 gives 1.0, about 0.502 and
	// 0.0.
	map->SetSunColor(f32((aColor >> 16) & 0xFF) / 255.0f, f32((aColor >> 8) & 0xFF) / 255.0f, f32(aColor & 0xFF) / 255.0f);
	PrivMoodsOff();
}

void PL3D_World::SetSunOverbright(f32 aFactor)
{
	PLCO_Map* map = PLCO_Map::GetInstance();
	if (map && mySunLight)
		map->SetSunOverbrightFactor(aFactor);
}

void PL3D_World::SetSunOverbrightAndUpdate(f32 aFactor)
{
	PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return;
	map->SetSunOverbrightFactor(aFactor);
	PrivMoodsOff();
	PrivUpdateSunLight(*map);
}

void PL3D_World::SetAmbientColorAndUpdate(u32 aColor)
{
	if (PL3D_Environment* environment = PL3D_Environment::ourEnvironment)
		environment->myAmbientColor = aColor;
	PrivMoodsOff();
	// The ambient colour is stored even without a map; only the sun light refresh needs one.
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		PrivUpdateSunLight(*map);
}

void PL3D_World::ResetLights()
{
	// SetSunColor only writes to the map, so it goes before the ambient call, which runs
	// PrivUpdateSunLight.
	SetSunColor(0xFFFFFF);
	SetAmbientColorAndUpdate(0x64646464);
	SetSunOverbright(0.0f);
}

void PL3D_World::SetSunDirection(const f32 (&aDirection)[3])
{
	PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return;
	QC_Vector3f direction(aDirection[0], aDirection[1], aDirection[2]);
	const f32 length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
	// A zero vector skips the division and is passed on as it is; (0, -3, 4) has length 5 and
	// becomes (0, -0.6, 0.8).
	if (length > 0.0f)
		direction = QC_Vector3f(direction.x / length, direction.y / length, direction.z / length);
	map->SetSunDirection(direction);
	PrivUpdateSunLight(*map);
}

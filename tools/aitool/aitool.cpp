// aitool: builds and prints the computer players' analysis file of a map.
//
//   aitool analysis MAPFOLDER WIDTH HEIGHT A B OUTFILE [OPTION...]
//       loads the map folder's navigation files (MAPFOLDER with its trailing
//       separator), reads OUTFILE when it is a valid analysis file of these
//       resolutions, else computes the data for a WIDTH x HEIGHT world and
//       writes OUTFILE; then prints it as "print" does. Options:
//         bounds MINX MINZ MAXX MAXZ   the blocked test's rectangle (default
//                                      the whole map)
//         height Y                     the ground height of the buildings
//                                      that follow it (default 0)
//         building ID X Z HX HZ ANGLE SLOTX SLOTZ
//                                      a building (ID its unsigned 32-bit name
//                                      hash) at (X, Z) with one footprint
//                                      rectangle of half sizes HX, HZ turned
//                                      by ANGLE radians and its first slot at
//                                      offset (SLOTX, SLOTZ)
//   aitool print FILE WIDTH HEIGHT A B
//       reads FILE as an analysis file and prints it.
//
// Printed: "origin computed|loaded", "size N", per path type "path type T:
// passable P regions R", "buildings N" and one "building ID X Y Z terrain T
// cells C" line each. Log and error lines go to stderr. Exit status 0, or 1
// when the files are refused, 2 for a usage error.
#include "PL_CAI_TerrainData.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
	class StderrListener : public QC_DebugListener
	{
	public:
		StderrListener() { mySkipErrorFramingFlag = true; }
		void DebugMessage(const char* aText) override { std::fprintf(stderr, "%s\n", aText); }
		void Close() override {}
		void Flush() override { std::fflush(stderr); }
	};

	bool Number(const char* aText, f32& aOut)
	{
		const char* end = nullptr;
		aOut = aText ? QC_ParseFloat(aText, &end) : 0.0f;
		return aText && end && *end == 0 && end != aText && std::isfinite(aOut);
	}

	bool Numbers(char** someTexts, s32 aCount, f32* anOut)
	{
		for (s32 i = 0; i < aCount; ++i)
		{
			if (!Number(someTexts[i], anOut[i]))
				return false;
		}
		return true;
	}

	// A building id: the unsigned 32-bit name hash, in decimal.
	bool Id(const char* aText, u32& aOut)
	{
		const f64 value = aText ? QC_ParseDouble(aText, nullptr) : -1.0;
		char text[16];
		if (!(value >= 0.0 && value <= 4294967295.0) || value != std::floor(value))
			return false;
		aOut = u32(value);
		std::snprintf(text, sizeof(text), "%u", aOut);
		return std::strcmp(text, aText) == 0;
	}

	int Usage()
	{
		std::fprintf(stderr, "usage: aitool analysis MAPFOLDER WIDTH HEIGHT A B OUTFILE [bounds MINX MINZ MAXX MAXZ] "
							 "[height Y] [building ID X Z HX HZ ANGLE SLOTX SLOTZ]...\n       aitool print FILE WIDTH HEIGHT A B\n");
		return 2;
	}

	void Print(const PL_CAI_TerrainData& aData, bool aComputedFlag)
	{
		std::printf("origin %s\n", aComputedFlag ? "computed" : "loaded");
		const u32 buildings = u32(aData.GetBuildings().Count());
		std::printf("size %llu\n", (unsigned long long)PL_CAI_TerrainData::GetFileSize(aData.GetInfluenceResolution(), aData.GetScoutResolution(), buildings));
		const s32 side = PL_CAI_TerrainData::ourGridSide;
		for (s32 type = 0; type < PL_CAI_TerrainData::ourPathTypeCount; ++type)
		{
			s32 passable = 0;
			s32 regions = 0;
			for (s32 row = 0; row < side; ++row)
			{
				for (s32 column = 0; column < side; ++column)
				{
					passable += aData.GetPassable(type, column, row);
					regions = std::max<s32>(regions, aData.GetTerrainValueAtCell(type, column, row));
				}
			}
			std::printf("path type %d: passable %d regions %d\n", type, passable, regions);
		}
		std::printf("buildings %u\n", buildings);
		for (const PL_CAI_BuildingRecord& record : aData.GetBuildings())
		{
			s32 cells = 0;
			for (s32 row = 0; row < side; ++row)
			{
				for (s32 column = 0; column < side; ++column)
					cells += aData.GetBuildingAt(column, row) == s32(record.myId) ? 1 : 0;
			}
			std::printf("building %u %g %g %g terrain %d cells %d\n", record.myId, double(record.myPosition.x), double(record.myPosition.y),
				double(record.myPosition.z), record.myTerrainId, cells);
		}
	}

	// The corners of a rectangle of half sizes aHalfX, aHalfZ around the
	// origin, turned by anAngle (x' = x cos a + z sin a, z' = z cos a - x sin a)
	// and moved to (anX, aZ).
	PL_CAI_BuildingFootprint Footprint(s32 anId, f32 anX, f32 aZ, f32 aHalfX, f32 aHalfZ, f32 anAngle)
	{
		PL_CAI_BuildingFootprint footprint = {};
		footprint.myBuildingId = anId;
		const f32 local[4][2] = {{-aHalfX, -aHalfZ}, {aHalfX, -aHalfZ}, {aHalfX, aHalfZ}, {-aHalfX, aHalfZ}};
		const f32 c = std::cos(anAngle);
		const f32 s = std::sin(anAngle);
		for (s32 i = 0; i < 4; ++i)
		{
			footprint.myCorners[i][0] = local[i][0] * c + local[i][1] * s + anX;
			footprint.myCorners[i][1] = local[i][1] * c - local[i][0] * s + aZ;
		}
		return footprint;
	}

	int Analysis(int aCount, char** someValues)
	{
		f32 size[4];
		if (aCount < 8 || !Numbers(someValues + 3, 4, size))
			return Usage();
		PL_CAI_TerrainSource source;
		source.myWidth = size[0];
		source.myHeight = size[1];
		source.myMaxX = size[0];
		source.myMaxZ = size[1];
		std::vector<PL_CAI_BuildingRecord> records;
		std::vector<QC_Vector3f> slots;
		std::vector<PL_CAI_BuildingFootprint> footprints;
		f32 height = 0.0f;
		for (int i = 8; i < aCount;)
		{
			f32 values[8];
			if (std::strcmp(someValues[i], "height") == 0 && i + 1 < aCount && Numbers(someValues + i + 1, 1, values))
			{
				height = values[0];
				i += 2;
			}
			else if (std::strcmp(someValues[i], "bounds") == 0 && i + 4 < aCount && Numbers(someValues + i + 1, 4, values))
			{
				source.myMinX = values[0];
				source.myMinZ = values[1];
				source.myMaxX = values[2];
				source.myMaxZ = values[3];
				i += 5;
			}
			else if (u32 id = 0; std::strcmp(someValues[i], "building") == 0 && i + 8 < aCount && Id(someValues[i + 1], id) &&
				Numbers(someValues + i + 2, 7, values))
			{
				records.push_back({id, QC_Vector3f(values[0], height, values[1]), 0});
				slots.push_back(QC_Vector3f(values[5], 0.0f, values[6]));
				footprints.push_back(Footprint(s32(id), values[0], values[1], values[2], values[3], values[4]));
				i += 9;
			}
			else
				return Usage();
		}
		source.myBuildings = records.data();
		source.myBuildingSlots = slots.data();
		source.myBuildingCount = s32(records.size());
		source.myFootprints = footprints.data();
		source.myFootprintCount = s32(footprints.size());
		if (!QC_ImageFactory::Create())
			return 1;
		source.myMesh = TVNO_NavMeshManager::Create(someValues[2]);
		if (!source.myMesh)
			return 1;
		std::unique_ptr<PL_CAI_TerrainData> data(PL_CAI_TerrainData::Create(source, s32(size[2]), s32(size[3]), someValues[7], nullptr));
		TVNO_NavMeshManager::Destroy();
		QC_ImageFactory::Destroy();
		if (!data)
			return 1;
		Print(*data, data->GetOrigin() == PL_CAI_TerrainData::ORIGIN_COMPUTED);
		return 0;
	}

	int PrintFile(int aCount, char** someValues)
	{
		f32 size[4];
		if (aCount != 7 || !Numbers(someValues + 3, 4, size))
			return Usage();
		std::unique_ptr<PL_CAI_TerrainData> data(PL_CAI_TerrainData::CreateForReading(s32(size[2]), s32(size[3]), size[0], size[1]));
		QF_File file;
		if (!data || !file.Open(someValues[2], QF_File::MODE_READ))
			return 1;
		std::vector<u8> bytes(file.GetSize());
		if (!file.Read(bytes.data(), u32(bytes.size())) || !data->LoadFromBytes(bytes.data(), bytes.size(), someValues[2]))
			return 1;
		Print(*data, false);
		return 0;
	}
}

int main(int aCount, char** someValues)
{
	StderrListener listener;
	(void)QC_Debug::AddDebugListener(&listener);
	(void)QC_Debug::AddErrorListener(&listener);
	int result = 2;
	if (aCount >= 2 && std::strcmp(someValues[1], "analysis") == 0)
		result = Analysis(aCount, someValues);
	else if (aCount >= 2 && std::strcmp(someValues[1], "print") == 0)
		result = PrintFile(aCount, someValues);
	else
		result = Usage();
	std::fflush(stdout);
	return result;
}

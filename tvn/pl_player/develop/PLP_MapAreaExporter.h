// PLP_MapAreaExporter: a developer tool that writes a rectangle of the
// running map as a LightWave scene for cinematic work: the landscape under
// it as textured objects, the roads, buildings and props in it as objects,
// the trees as placeholders, an information text and a scene file that
// loads all of them under a hierarchy of null objects.
//
// The user picks the centre with the mouse, then the area's extent; the
// export runs in one frame and a progress bar stays for two seconds, after
// which the done flag is set. The player view owns at most one exporter
// (console command "ExportMapArea"), updates it each frame and deletes it
// once it is done.
//
// Files (the export path P without a closing '/'): "P/information.txt",
// "P/Landscape<k>.lwo", "P/Roads/Road_<i>.lwo", "P/Buildings/<name>.lwo",
// "P/Props/<name>.lwo" and the scene "P.lws"; text lines end in CR LF.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class PL3D_Render;
class PL3D_Rep;
class PL3D_World;
class PLCO_Map;
class PLP_BuildingContainer;
class QG_GuiDrawer;
class QR_Mesh;
class TVNP_GameObject_Static;
class TVNP_Prop;
class TVNP_PropContainer;

class PLP_MapAreaExporter
{
public:
	// What the tool reads and draws on; any may be null (a missing drawer
	// draws nothing, a missing map picks nothing, missing containers export
	// none of their objects).
	struct Links
	{
		PL3D_World* myWorld = nullptr;
		const PLCO_Map* myMap = nullptr;
		PLP_BuildingContainer* myBuildings = nullptr;
		TVNP_PropContainer* myProps = nullptr;
		PL3D_Render* myRender = nullptr;
		QG_GuiDrawer* myDrawer = nullptr;
	};
	// One frame of input: the cursor in screen units (0..1, y down), the
	// clicks of this frame and the clock in seconds.
	struct Frame
	{
		f32 myCursorX = 0.5f;
		f32 myCursorY = 0.5f;
		bool myLeftClickFlag = false;
		bool myRightClickFlag = false;
		f32 myNow = 0.0f;
	};
	struct ObjectFile
	{
		std::string myPath;
		s32 myLayerCount;
	};

	PLP_MapAreaExporter(const char* anExportPath, const char16_t* anExportPathWide, const char* aMapName, const Links& someLinks);
	~PLP_MapAreaExporter();
	PLP_MapAreaExporter(const PLP_MapAreaExporter&) = delete;
	PLP_MapAreaExporter& operator=(const PLP_MapAreaExporter&) = delete;

	void Update(const Frame& aFrame);
	// Writes every file for the chosen area.
	void Export();
	bool IsDone() const { return myDone; }
	bool HasError() const { return myErrorFlag; }

	// Sets the area directly (what the two clicks choose); the extents' y is
	// always 1000.
	void SetArea(const QC_Vector3f& aCentre, f32 anExtentX, f32 anExtentZ);
	const QC_Vector3f& GetCentre() const { return myCentre; }
	const QC_Vector3f& GetExtents() const { return myExtents; }
	const std::u16string& GetStatusText() const { return myStatusText; }
	const std::vector<ObjectFile>& GetObjectFiles() const { return myObjectFiles; }
	const std::vector<TVNP_GameObject_Static*>& GetSelectedBuildings() const { return myBuildings; }
	const std::vector<QC_Vector3f>& GetTreePositions() const { return myTreePositions; }
	// The text lines printed in the last update.
	const std::vector<std::u16string>& GetPrintedLines() const { return myPrintedLines; }

	// The name "<model>_<nnn>" with the process-wide counter, which then
	// counts on.
	static std::string MakeObjectName(const char* aModelName);
	// The map's name: the folder that holds its height map ("maps/<name>/
	// height.tga"; the data directory gives its names with '\' between the
	// folders, other sources with '/'), empty when the file is in no folder.
	static std::string MapNameOf(const char* aHeightMapFile);
	// The landscape's chunks for the grid rows and columns of the area: each
	// {first row, end row} (chunks of at most 65535 vertices, neighbours
	// sharing a row).
	static std::vector<std::pair<s32, s32>> SplitLandscapeRows(s32 aFirstRow, s32 anEndRow, s32 aColumnCount);

private:
	QC_Vector3f PickPoint(const Frame& aFrame);
	void PrintLine(const std::u16string& aText, u32 aColour);
	void UpdateBox();
	void PrivSelectBuildings();
	void ExportLandscape();
	void ExportLandscapeChunk(s32 anEndColumn, s32 aChunk, s32 aFirstColumn, s32 aFirstRow, s32 anEndRow);
	void ExportRoads();
	void CollectTrees();
	void ExportBuilding(TVNP_GameObject_Static& aBuilding);
	void ExportProp(TVNP_Prop& aProp);
	// The object file written with the centre moved to the origin; listed
	// when it holds a layer.
	void PrivExportModel(const PL3D_Rep* aRep, const std::string& aFileName);
	bool PrivWriteScene() const;

	std::vector<TVNP_GameObject_Static*> myBuildings;
	std::vector<TVNP_Prop*> myProps;
	std::vector<QC_Vector3f> myTreePositions;
	std::vector<ObjectFile> myObjectFiles;
	std::u16string myStatusText;
	std::u16string myExportPathWide;
	std::string myExportPath;
	std::string myMapName;
	std::vector<std::u16string> myPrintedLines;
	s32 myLineCount = 0;
	QC_Vector3f myCentre;
	QC_Vector3f myExtents;
	QC_Vector3f myBoxMin;
	QC_Vector3f myBoxMax;
	f32 myPhaseTime = -1.0f;
	bool myCentreChosen = false;
	bool myAreaChosen = false;
	bool myDone = false;
	bool myErrorFlag = false;
	Links myLinks;

	static inline s32 ourObjectCounter = 0;
	static inline QC_Vector3f ourLastPickedPoint;
};

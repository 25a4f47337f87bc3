/*
 * Lets the user pick a rectangle of the map with two clicks and writes what lies in it to disk as
 * model files, a text summary and a scene that places them together. Update is called once a frame
 * and moves through choosing the centre, choosing the extents, exporting, and a short closing
 * display; SetArea skips the two choices. Export collects the landscape, roads, buildings and
 * props, and each model file that is written is added to myObjectFiles. The scene is written last
 * because it is built from that list and from the tree positions. Exported geometry is shifted so
 * that the chosen centre becomes the origin.
 */
#include "PLP_MapAreaExporter.h"

#include "PL3D_Render.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLP_BuildingContainer.h"
#include "QC_GrowingArray.h"
#include "PLP_Building.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_GuiDrawer.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_ModelLwo.h"
#include "QR_TemplateObject.h"
#include "TV3D_SpeedTree.h"
#include "TVNP_Prop.h"
#include "TVNP_PropContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
	// Only a nominal height: buildings, props and trees are selected by x and z alone.
	constexpr f32 locExtentY = 1000.0f;
	constexpr f32 locGridSpacing = 3.0f;
	// Chunk indices are 16 bits wide; with 65535 points the highest index is 65534.
	constexpr s32 locMaxChunkPoints = 65535;
	// The scene's item numbers of the root and its four groups.
	constexpr s32 locRootItem = 10000000;

	std::u16string locWide(const char* aText)
	{
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, aText);
		return std::u16string(wide.GetText());
	}

	std::u16string locFormat(const char* aFormat, ...)
	{
		// Longer text is cut at 511 characters; vsnprintf still terminates it.
		char buffer[512];
		va_list arguments;
		va_start(arguments, aFormat);
		std::vsnprintf(buffer, sizeof(buffer), aFormat, arguments);
		va_end(arguments);
		return locWide(buffer);
	}

	// Text written line by line with CR LF endings.
	class locTextFile
	{
	public:
		// Binary mode keeps the C library from translating line ends, which on Windows would turn
		// the written CR LF into CR CR LF.
		explicit locTextFile(const std::string& aPath) : myFile(std::fopen(aPath.c_str(), "wb")) {}
		~locTextFile()
		{
			if (myFile)
				std::fclose(myFile);
		}
		bool IsOpen() const { return myFile != nullptr; }
		// Needs an open file, so callers test IsOpen first.
		void Line(const char* aFormat, ...)
		{
			va_list arguments;
			va_start(arguments, aFormat);
			std::vfprintf(myFile, aFormat, arguments);
			va_end(arguments);
			std::fputs("\r\n", myFile);
		}
		bool Close()
		{
			// Output is buffered, so a full disk may show up only at the flush or the close. The
			// result is true only if the flush, the stream's error state and the close are all
			// good.
			bool okFlag = myFile && std::fflush(myFile) == 0 && !std::ferror(myFile);
			if (myFile && std::fclose(myFile) != 0)
				okFlag = false;
			// Cleared so that the destructor does not close the file a second time.
			myFile = nullptr;
			return okFlag;
		}

	private:
		FILE* myFile;
	};

	// The motion block: position, rotation and scale channels, each one key;
	// with aPosition the position channels are keyed there.
	void locMotion(locTextFile& aFile, const QC_Vector3f* aPosition = nullptr)
	{
		aFile.Line("ShowObject 6 3");
		aFile.Line("SchematicPosition 0 0");
		aFile.Line("ObjectMotion");
		aFile.Line("NumChannels 9");
		for (s32 channel = 0; channel < 9; ++channel)
		{
			aFile.Line("Channel %d", channel);
			aFile.Line("{ Envelope");
			aFile.Line("  1");
			// Channels 0 to 2 are position, 3 to 5 rotation and 6 to 8 scale. Without a position
			// the item sits at the origin, unrotated; the scale keys are 1, since 0 would shrink
			// it to nothing.
			if (aPosition && channel < 3)
				aFile.Line("  Key %f 0 0 0 0 0 0 0 0", double(channel == 0 ? aPosition->x : channel == 1 ? aPosition->y : aPosition->z));
			else
				aFile.Line("  Key %d 0 0 0 0 0 0 0 0", channel < 6 ? 0 : 1);
			aFile.Line("  Behaviors 1 1");
			aFile.Line("}");
		}
	}

	// A light's or camera's motion: position, heading and pitch keyed.
	void locItemMotion(locTextFile& aFile, const char* aKind, const f32 (&someValues)[6])
	{
		aFile.Line("%sMotion", aKind);
		aFile.Line("NumChannels 9");
		for (s32 channel = 0; channel < 9; ++channel)
		{
			aFile.Line("Channel %d", channel);
			aFile.Line("{ Envelope");
			aFile.Line("  1");
			// The six values fill position and rotation in channel order; the three scale channels
			// get 1.
			aFile.Line("  Key %g 0 0 0 0 0 0 0 0", channel < 6 ? double(someValues[channel]) : 1.0);
			aFile.Line("  Behaviors 1 1");
			aFile.Line("}");
		}
	}

	// The horizontal box of a static object (its half extents turned by its
	// orientation, around its position).
	void locHorizontalBox(const TVNP_GameObject_Static& anObject, f32 (&aMinOut)[2], f32 (&aMaxOut)[2])
	{
		const QC_Vector3f half = anObject.GetHalfExtents();
		const QC_Vector3f* position = anObject.GetPosition();
		const QC_Matrix33* rotation = anObject.GetOrientation();
		const f32 h[3] = {half.x, half.y, half.z};
		const f32 centre[2] = {position ? position->x : 0.0f, position ? position->z : 0.0f};
		for (s32 axis = 0; axis < 2; ++axis)
		{
			// The outputs have two entries, x and z, so axis 1 reads matrix column 2.
			const s32 column = axis == 0 ? 0 : 2;
			f32 reach = 0.0f;
			// Summing absolute values gives the reach of the turned box whichever way it faces.
			// For half extents (10, 5, 2) turned a quarter about the vertical axis, the x reach is
			// 2 and the z reach 10. Without an orientation the identity is used, giving 10 and 2.
			for (s32 row = 0; row < 3; ++row)
				reach += std::fabs(rotation ? rotation->m[row][column] : (row == column ? 1.0f : 0.0f)) * h[row];
			aMinOut[axis] = centre[axis] - reach;
			aMaxOut[axis] = centre[axis] + reach;
		}
	}

	const char* locModelName(const PL3D_Rep* aRep)
	{
		// Every missing link in the chain gives an empty string, never null, so the result can go
		// straight to a %s.
		const QR_MainObject* model = aRep ? aRep->myModel : nullptr;
		return model && model->myTemplate && model->myTemplate->myName ? model->myTemplate->myName : "";
	}
}

PLP_MapAreaExporter::PLP_MapAreaExporter(const char* anExportPath, const char16_t* anExportPathWide, const char* aMapName,
	const Links& someLinks)
	: myExportPathWide(anExportPathWide ? anExportPathWide : u"")
	, myExportPath(anExportPath ? anExportPath : "")
	, myMapName(aMapName ? aMapName : "")
	, myLinks(someLinks)
{
	// Paths are built by appending to this one. With a slash left on, "out/area/" would put the
	// scene at "out/area/.lws" instead of "out/area.lws", and its root name would be empty.
	while (!myExportPath.empty() && myExportPath.back() == '/')
		myExportPath.pop_back();
	myTreePositions.reserve(256);
}

PLP_MapAreaExporter::~PLP_MapAreaExporter() = default;

void PLP_MapAreaExporter::PrintLine(const std::u16string& aText, u32 aColour)
{
	// Lines are recorded even when there is no drawer, so the text can still be read from the
	// list.
	myPrintedLines.push_back(aText);
	if (QG_GuiDrawer* drawer = myLinks.myDrawer)
	{
		const f32 lineHeight = drawer->GetFontLineHeight(0); // a fraction of the screen
		// The line count places each text below the one before; Update resets it at the start of a
		// frame.
		const f32 rect[4] = {0.01f, 0.01f + f32(myLineCount) * lineHeight, 1.0f, 1.0f};
		drawer->PrintText(0, rect, aText.c_str(), nullptr, aColour, 1.0f, false, false);
	}
	++myLineCount;
}

void PLP_MapAreaExporter::UpdateBox()
{
	myBoxMin = myCentre - myExtents;
	myBoxMax = myCentre + myExtents;
}

void PLP_MapAreaExporter::SetArea(const QC_Vector3f& aCentre, f32 anExtentX, f32 anExtentZ)
{
	myCentre = aCentre;
	myExtents = QC_Vector3f(anExtentX, locExtentY, anExtentZ);
	// The box must be current before the buildings are selected, because the selection reads it.
	UpdateBox();
	PrivSelectBuildings();
	myCentreChosen = myAreaChosen = true;
}

QC_Vector3f PLP_MapAreaExporter::PickPoint(const Frame& aFrame)
{
	// Without a world or map, and also when the ray hits nothing, the last point that was hit is
	// returned, so the marker stays put while the cursor is over the sky.
	if (!myLinks.myWorld || !myLinks.myMap)
		return ourLastPickedPoint;
	f32 direction[3];
	myLinks.myWorld->ScreenToWorldRay(direction, aFrame.myCursorX, aFrame.myCursorY);
	const f32* camera = myLinks.myWorld->myFrameCameraPosition;
	const QC_Vector3f start(camera[0], camera[1], camera[2]);
	// The search ends 3000 direction lengths from the camera.
	const QC_Vector3f end = start + QC_Vector3f(direction[0], direction[1], direction[2]) * 3000.0f;
	QC_Vector3f hit;
	// Water, the ground objects and the height field.
	if (myLinks.myMap->IntersectSegment(start, end, 13u, hit))
		ourLastPickedPoint = hit;
	return ourLastPickedPoint;
}

void PLP_MapAreaExporter::PrivSelectBuildings()
{
	// Rebuilt from empty on each call, as this runs every frame while the area is being dragged.
	myBuildings.clear();
	if (!myLinks.myBuildings)
		return;
	for (TVNP_GameObject_Static* building : myLinks.myBuildings->GetBuildings())
	{
		if (!building)
			continue;
		f32 low[2], high[2];
		locHorizontalBox(*building, low, high);
		// Two boxes overlap when neither ends before the other begins, on both axes. Touching
		// edges count, and a building that is only partly inside is exported whole.
		if (high[0] >= myBoxMin.x && low[0] <= myBoxMax.x && high[1] >= myBoxMin.z && low[1] <= myBoxMax.z)
			myBuildings.push_back(building);
	}
}

void PLP_MapAreaExporter::Update(const Frame& aFrame)
{
	myLineCount = 0;
	myPrintedLines.clear();
	PL3D_Render* render = myLinks.myRender;
	if (myErrorFlag)
	{
		PrintLine(u"Error!", 0xFFFF0000u);
		// Sends a cancelled or failed run straight to the last branch, which then skips the export
		// but still shows the message for its two seconds before finishing.
		myCentreChosen = myAreaChosen = true;
		myPhaseTime = std::max(myPhaseTime, -1.0f);
	}
	if (!myCentreChosen)
	{
		PrintLine(u"Select center point:", 0xFFFFFFFFu);
		PrintLine(u"Click with the mouse anywhere in the world.", 0xFFFFFFFFu);
		PrintLine(u"Right-click to cancel.", 0xFFFFFFFFu);
		// The centre follows the cursor every frame; a left click merely stops the updating.
		myCentre = PickPoint(aFrame);
		if (render)
		{
			render->DrawThickLine(myCentre, myCentre + QC_Vector3f(0.0f, 25.0f, 0.0f), 0.5f, 0xFFFF7F00u, 0xFFFF7F00u, false);
			// The circle bobs between the ground and 25 units above it, the height of the marker
			// line.
			render->DrawGroundCircle(0xFFFF7F00u, myCentre.x, myCentre.y + std::fabs(std::sin(aFrame.myNow)) * 25.0f, myCentre.z, 1.0f,
				0.5f, 6);
		}
		myStatusText = locFormat("%f, %f, %f", double(myCentre.x), double(myCentre.y), double(myCentre.z));
		if (aFrame.myLeftClickFlag)
			myCentreChosen = true;
		else if (aFrame.myRightClickFlag)
		{
			myErrorFlag = true;
			myStatusText = u"Cancelled by user.";
		}
	}
	else if (!myAreaChosen)
	{
		PrintLine(u"Select area by clicking the mouse.", 0xFFFFFFFFu);
		PrintLine(u"Right-click to reselect center point.", 0xFFFFFFFFu);
		const QC_Vector3f point = PickPoint(aFrame);
		// The picked point is a corner and the box is mirrored around the centre. With the centre
		// at x 100, z 300 and a point at x 130, z 280, the extents are 30 and 20 and the box
		// covers x 70 to 130, z 280 to 320.
		myExtents = QC_Vector3f(std::fabs(point.x - myCentre.x), locExtentY, std::fabs(point.z - myCentre.z));
		UpdateBox();
		myStatusText = locFormat("(%f, %f, %f) - (%f, %f)", double(myCentre.x), double(myCentre.y), double(myCentre.z),
			double(myExtents.x), double(myExtents.z));
		PrivSelectBuildings();
		if (render)
		{
			render->DrawThickLine(myCentre, myCentre + QC_Vector3f(0.0f, 25.0f, 0.0f), 0.5f, 0xFF00FF00u, 0xFF00FF00u, false);
			render->DrawGroundCircle(0xFF00FF00u, myCentre.x, myCentre.y + std::fabs(std::sin(aFrame.myNow)) * 25.0f, myCentre.z, 1.0f,
				0.5f, 6);
			render->DrawGroundCorners(QC_Matrix33(), myExtents, myCentre.x, myCentre.y, myCentre.z, 10.0f, 0xFFFF7F00u);
			for (TVNP_GameObject_Static* building : myBuildings)
			{
				// Rotation goes into the upper 3 by 3 part and translation into row 3; parts the
				// building does not supply keep the matrix's default values.
				QC_Matrix44 placed;
				if (const QC_Matrix33* rotation = building->GetOrientation())
					for (s32 row = 0; row < 3; ++row)
						for (s32 column = 0; column < 3; ++column)
							placed.m[row][column] = rotation->m[row][column];
				if (const QC_Vector3f* position = building->GetPosition())
				{
					placed.m[3][0] = position->x;
					placed.m[3][1] = position->y;
					placed.m[3][2] = position->z;
				}
				render->DrawBox(0x0F007FFFu, building->GetHalfExtents(), placed, false);
			}
		}
		if (aFrame.myLeftClickFlag)
		{
			myAreaChosen = true;
			// A negative time marks the export as not yet announced.
			myPhaseTime = -1.0f;
		}
		else if (aFrame.myRightClickFlag)
			myCentreChosen = false;
	}
	else
	{
		if (!myErrorFlag)
		{
			PrintLine(u"Exporting to", 0xFFFFFFFFu);
			PrintLine(myExportPathWide, 0xFFFFFFFFu);
		}
		// myPhaseTime is a marker first and a clock afterwards: negative means announce, below
		// 0.01 means export now, and anything larger is the time the export ended. Export blocks
		// the frame, so the text has to be drawn one frame earlier. The frame time must be 0.01 or
		// more by then, or it would be read as a marker.
		if (myPhaseTime < 0.0f)
			myPhaseTime = 0.001f; // the text shows for one frame first
		else if (myPhaseTime < 0.01f)
		{
			if (!myErrorFlag)
				Export();
			myPhaseTime = aFrame.myNow;
		}
		else if (aFrame.myNow <= myPhaseTime + 2.0f)
		{
			if (QG_GuiDrawer* drawer = myLinks.myDrawer)
			{
				// The bar's right edge moves from 0.05 to 0.95 in the two seconds; one second
				// after the export it stands at 0.5.
				const f32 bar[4] = {0.05f, 0.9f, (aFrame.myNow - myPhaseTime) * 0.45f + 0.05f, 0.95f};
				drawer->DrawRect(bar, 0.0f, 0u, 0x7F00FF00u);
			}
		}
		else
			myDone = true;
	}
	// Printed last so that it shows the status set in this same frame, below the other lines.
	PrintLine(myStatusText, 0xFFFFFF00u);
}

std::string PLP_MapAreaExporter::MakeObjectName(const char* aModelName)
{
	std::string name = aModelName ? aModelName : "";
	// The extension and anything after a colon go first, then the folders. With the counter at 7,
	// "props/fence_a.lwo" becomes "fence_a_007".
	const size_t cut = name.find_first_of(":.");
	if (cut != std::string::npos)
		name.resize(cut);
	const size_t slash = name.find_last_of("\\/");
	if (slash != std::string::npos)
		name.erase(0, slash + 1);
	char buffer[300];
	// The counter keeps two objects of the same model from sharing a file name. It is common to
	// buildings and props, and grows past three digits when needed.
	std::snprintf(buffer, sizeof(buffer), "%s_%03d", name.c_str(), ourObjectCounter++);
	return buffer;
}

std::string PLP_MapAreaExporter::MapNameOf(const char* aHeightMapFile)
{
	std::string name = aHeightMapFile ? aHeightMapFile : "";
	// Yields the folder that holds the file: "maps/town/heights.raw" gives "town", and so does
	// "town/heights.raw". A name with no folder gives an empty string.
	const size_t end = name.find_last_of("\\/");
	if (end == std::string::npos)
		return std::string();
	name.resize(end);
	const size_t start = name.find_last_of("\\/");
	return start == std::string::npos ? name : name.substr(start + 1);
}

std::vector<std::pair<s32, s32>> PLP_MapAreaExporter::SplitLandscapeRows(s32 aFirstRow, s32 anEndRow, s32 aColumnCount)
{
	std::vector<std::pair<s32, s32>> chunks;
	if (aColumnCount <= 0 || anEndRow <= aFirstRow)
		return chunks;
	// Computed in 64 bits, since rows times columns of a large map could overflow 32.
	s64 remaining = s64(anEndRow - aFirstRow) * aColumnCount;
	s32 row = aFirstRow;
	while (true)
	{
		// As many whole rows as fit. With 300 columns and rows 0 to 500, 65535 / 300 gives 218
		// rows, and the chunks come out as 0 to 218, 217 to 435 and 434 to 500, the end rows being
		// exclusive.
		const s32 rows = s32(std::min<s64>(remaining, locMaxChunkPoints) / aColumnCount);
		chunks.emplace_back(row, std::min(row + rows, anEndRow));
		// A chunk of fewer than two rows would never advance.
		if (remaining < locMaxChunkPoints + 1 || rows < 2)
			break;
		// Stepping one row less than was taken makes neighbouring chunks share a row of points;
		// without it the strip of triangles between them would be missing.
		row += rows - 1;
		remaining -= s64(rows - 1) * aColumnCount;
	}
	return chunks;
}

void PLP_MapAreaExporter::Export()
{
	(void)QF_File::CreatePath((myExportPath + "/Buildings/").c_str());
	(void)QF_File::CreatePath((myExportPath + "/Props/").c_str());
	(void)QF_File::CreatePath((myExportPath + "/Roads/").c_str());
	// 1. The information text.
	locTextFile info(myExportPath + "/information.txt");
	// This is the only failure that ends the export with an error on screen. Later ones are at
	// most logged and the rest still gets written.
	if (!info.IsOpen())
	{
		myErrorFlag = true;
		myStatusText = u"Couldn't write info file.";
		return;
	}
	// 2.
	info.Line("Position: %f %f %f", double(myCentre.x), double(myCentre.y), double(myCentre.z));
	info.Line("Extents: %f %f %f", double(myExtents.x), double(myExtents.y), double(myExtents.z));
	info.Line("Buildings");
	info.Line("{");
	for (const TVNP_GameObject_Static* building : myBuildings)
	{
		const QC_Vector3f* position = building->GetPosition();
		const QC_Vector3f half = building->GetHalfExtents();
		const QC_Matrix33* rotation = building->GetOrientation();
		const QC_Vector3f turned = rotation ? half * *rotation : half;
		info.Line("\t%s (%f, %f, %f) (%f, %f, %f)", locModelName(building->GetModel()), double(position ? position->x : 0.0f),
			double(position ? position->y : 0.0f), double(position ? position->z : 0.0f), double(turned.x), double(turned.y),
			double(turned.z));
	}
	info.Line("}");
	// Closed here rather than by the destructor, so that a failed write can be noticed.
	if (!info.Close())
		QC_LOG("PLP_MapAreaExporter: writing %s/information.txt failed", myExportPath.c_str());
	// 3.
	ExportLandscape();
	ExportRoads();
	CollectTrees();
	for (TVNP_GameObject_Static* building : myBuildings)
		ExportBuilding(*building);
	// 4. The props whose circle reaches the area.
	myProps.clear();
	if (myLinks.myProps)
	{
		for (const QC_GrowingArray<TVNP_Prop*>* list : {&myLinks.myProps->GetPlainProps(), &myLinks.myProps->GetDestroyableProps()})
		{
			for (TVNP_Prop* prop : *list)
			{
				// A prop without a position cannot be tested against the area and is left out.
				const QC_Vector3f* position = prop ? prop->GetPosition() : nullptr;
				if (!position)
					continue;
				// The distance from the box along one axis, 0 when the prop is within it. For a
				// box from 70 to 130, a prop at 135 has dx = 5; with dz = 0 and a radius of 6 it
				// is taken, since 25 is not above 36.
				const f32 dx = std::max({myBoxMin.x - position->x, 0.0f, position->x - myBoxMax.x});
				const f32 dz = std::max({myBoxMin.z - position->z, 0.0f, position->z - myBoxMax.z});
				const f32 radius = prop->GetRepRadius();
				if (dx * dx + dz * dz <= radius * radius)
					myProps.push_back(prop);
			}
		}
	}
	for (TVNP_Prop* prop : myProps)
		ExportProp(*prop);
	// 5.
	if (!PrivWriteScene())
		QC_LOG("PLP_MapAreaExporter: writing the scene %s.lws failed", myExportPath.c_str());
}

void PLP_MapAreaExporter::ExportLandscape()
{
	const PLCO_Map* map = myLinks.myMap;
	if (!map || !map->GetHeightMap())
		return;
	const s32 width = map->GetWidth(), height = map->GetHeight();
	// Grid columns are 3 units apart. A box from 70 to 130 gives columns 23 to 43, with 44 as the
	// exclusive end. Both axes are clamped to the map, so an area over its edge exports only the
	// part that exists.
	const s32 firstColumn = std::max(0, s32(myBoxMin.x / locGridSpacing));
	const s32 endColumn = std::min(width, s32(std::floor(myBoxMax.x / locGridSpacing)) + 1);
	const s32 firstRow = std::max(0, s32(myBoxMin.z / locGridSpacing));
	const s32 endRow = std::min(height, s32(std::floor(myBoxMax.z / locGridSpacing)) + 1);
	s32 chunk = 0;
	// An area wholly outside the map has no rows or columns left after the clamping; the split
	// then returns no chunks and nothing is written.
	for (const auto& [first, end] : SplitLandscapeRows(firstRow, endRow, endColumn - firstColumn))
		ExportLandscapeChunk(endColumn, chunk++, firstColumn, first, end);
}

void PLP_MapAreaExporter::ExportLandscapeChunk(s32 anEndColumn, s32 aChunk, s32 aFirstColumn, s32 aFirstRow, s32 anEndRow)
{
	const PLCO_Map& map = *myLinks.myMap;
	// The deformed heights are preferred when there are any, so changes to the ground are in the
	// export.
	const u16* grid = map.GetDeformedHeightMap() ? map.GetDeformedHeightMap() : map.GetHeightMap();
	const s32 width = map.GetWidth(), height = map.GetHeight();
	const s32 columns = anEndColumn - aFirstColumn, rows = anEndRow - aFirstRow;
	// Also rejects a chunk with more points than 16-bit indices can address.
	if (columns <= 0 || rows <= 0 || s64(columns) * rows > locMaxChunkPoints)
		return;
	// Position and one texture pair.
	constexpr u32 vertexSize = 20;
	std::vector<u8> vertices(size_t(columns) * size_t(rows) * vertexSize);
	u8* out = vertices.data();
	for (s32 z = aFirstRow; z < anEndRow; ++z)
	{
		for (s32 x = aFirstColumn; x < anEndColumn; ++x, out += vertexSize)
		{
			// Heights are stored in steps of 1/512, so 5120 means 10 units. Texture coordinates
			// span the whole map, not the chunk, so all chunks use the same ground texture and
			// meet without a seam; the second one is flipped.
			const f32 values[5] = {locGridSpacing * f32(x) - myCentre.x, f32(grid[size_t(z) * size_t(width) + size_t(x)]) / 512.0f - myCentre.y,
				locGridSpacing * f32(z) - myCentre.z, f32(x) / f32(width), 1.0f - f32(z) / f32(height)};
			std::memcpy(out, values, sizeof(values));
		}
	}
	std::vector<u16> indices;
	indices.reserve(size_t(std::max(0, columns - 1)) * size_t(std::max(0, rows - 1)) * 6);
	for (s32 i = 0; i + 1 < rows; ++i)
	{
		for (s32 j = 0; j + 1 < columns; ++j)
		{
			// Each grid cell becomes two triangles between this row and the next. With 4 columns,
			// cell i = 1, j = 2 has o = 6 and t = 10, giving 6, 10, 7 and 7, 10, 11.
			const u32 o = u32(i * columns + j), t = o + u32(columns);
			for (u32 index : {o, t, o + 1, o + 1, t, t + 1})
				indices.push_back(u16(index));
		}
	}
	// The temporary mesh: written from its vertex data (nothing draws it).
	QR_Mesh* mesh = QR_Mesh::Create("CreateTempMesh_tempMesh");
	if (!mesh)
		return;
	mesh->myVertexFormat = 65;
	mesh->myVertexSize = vertexSize;
	mesh->myVertexCount = u32(columns * rows);
	// The mesh gets its own copies in arrays made with new; the local vectors go away at the end
	// of this function.
	mesh->myVertexData = new u8[vertices.size()];
	std::memcpy(mesh->myVertexData, vertices.data(), vertices.size());
	mesh->myIndexCount = u32(indices.size());
	// One extra element, so the array is not empty when a chunk one column or one row wide has no
	// triangles.
	mesh->myIndexData = new u16[indices.size() + 1];
	std::memcpy(mesh->myIndexData, indices.data(), indices.size() * sizeof(u16));
	// A single detail level that covers the whole mesh.
	mesh->myLods = new QR_MeshLod[1];
	mesh->myLodCount = 1;
	mesh->myLods[0].myVertexCount = mesh->myVertexCount;
	mesh->myLods[0].myIndexCount = mesh->myIndexCount;
	char file[1024];
	std::snprintf(file, sizeof(file), "%s/Landscape%d.lwo", myExportPath.c_str(), aChunk);
	const std::string texture = "maps/" + myMapName + "/groundcolormap.tga";
	// Only a file that was really written is listed, so the scene does not refer to a missing one.
	if (QR_SaveTexturedMeshAsLwo(mesh, QC_Matrix44(), file, texture.c_str()))
		myObjectFiles.push_back({file, 1});
	else
		QC_LOG("PLP_MapAreaExporter: could not write %s", file);
	// Reached after success and failure alike, so the temporary mesh is given up either way.
	QR_Mesh::Release(mesh);
}

void PLP_MapAreaExporter::PrivExportModel(const PL3D_Rep* aRep, const std::string& aFileName)
{
	const QR_MainObject* model = aRep ? aRep->myModel : nullptr;
	if (!model)
		return;
	QC_Matrix44 toCentre;
	// Moves the model by minus the centre, the same shift the landscape and the trees get, so that
	// all parts fit together in the scene.
	toCentre.m[3][0] = -myCentre.x;
	toCentre.m[3][1] = -myCentre.y;
	toCentre.m[3][2] = -myCentre.z;
	s32 layers = 0;
	// A model that yields no layers is not listed, because the scene loads objects layer by layer.
	if (QR_SaveAsLwo(*model, toCentre, aFileName.c_str(), &layers) && layers > 0)
		myObjectFiles.push_back({aFileName, layers});
}

void PLP_MapAreaExporter::ExportRoads()
{
	PL3D_World* world = myLinks.myWorld;
	if (!world)
		return;
	// The squared distance from the centre to a corner of the area.
	const f32 reach2 = myExtents.x * myExtents.x + myExtents.z * myExtents.z;
	QC_GrowingArray<PL3D_Rep*>& roads = world->GetRoads();
	for (s32 i = 0; i < roads.Count(); ++i)
	{
		const QR_MainObject* model = roads[i] ? roads[i]->myModel : nullptr;
		if (!model)
			continue;
		const QC_Vector3f centre(model->myMatrix.m[3][0], model->myMatrix.m[3][1], model->myMatrix.m[3][2]);
		const f32 radius = model->GetBoundingRadius(false);
		// Everything stays squared, so no root is needed. Extents of 30 and 40 give reach2 = 2500;
		// a road of radius 50 is then exported if its centre lies less than about 70.7 units away.
		if ((centre - myCentre).Length2() >= radius * radius + reach2)
			continue;
		char file[1024];
		// The number is the road's place in the world's list, so the file names have gaps where
		// roads were skipped.
		std::snprintf(file, sizeof(file), "%s/Roads/Road_%03d.lwo", myExportPath.c_str(), i);
		PrivExportModel(roads[i], file);
	}
}

void PLP_MapAreaExporter::CollectTrees()
{
	myTreePositions.clear();
	const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	if (!trees)
		return;
	for (s32 i = 0; i < trees->GetTreeCount(); ++i)
	{
		f32 at[3];
		if (!trees->GetTreePosition(i, at))
			continue;
		const QC_Vector3f position(at[0], at[1], at[2]);
		// Trees exactly on the border are left out.
		if (std::fabs(position.x - myCentre.x) < myExtents.x
			&& std::fabs(position.z - myCentre.z) < myExtents.z)
			myTreePositions.push_back(position - myCentre);
	}
}

void PLP_MapAreaExporter::ExportBuilding(TVNP_GameObject_Static& aBuilding)
{
	const std::string name = MakeObjectName(locModelName(aBuilding.GetModel()));
	// The folder does more than sort the files: PrivWriteScene finds the parent group by looking
	// for "Buildings/", "Props/" or "Roads/" in the path, so a renamed folder must be changed
	// there and in Export too.
	PrivExportModel(aBuilding.GetModel(), myExportPath + "/Buildings/" + name + ".lwo");
}

void PLP_MapAreaExporter::ExportProp(TVNP_Prop& aProp)
{
	const std::string name = MakeObjectName(locModelName(aProp.GetModel()));
	PrivExportModel(aProp.GetModel(), myExportPath + "/Props/" + name + ".lwo");
}

bool PLP_MapAreaExporter::PrivWriteScene() const
{
	// The scene lies beside the export folder, not in it: the folder "out/area" gets
	// "out/area.lws".
	locTextFile scene(myExportPath + ".lws");
	if (!scene.IsOpen())
		return false;
	// 1. The header.
	for (const char* line : {"LWSC", "3", "", "RenderRangeType 0", "FirstFrame 1", "LastFrame 60", "FrameStep 1",
			 "RenderRangeArbitrary 1-60", "PreviewFirstFrame 0", "PreviewLastFrame 60", "PreviewFrameStep 1", "CurrentFrame 0",
			 "FramesPerSecond 30"})
		scene.Line("%s", line);
	// 2. The root, named after the export folder, and its four groups.
	const size_t slash = myExportPath.find_last_of('/');
	const std::string root = slash == std::string::npos ? myExportPath : myExportPath.substr(slash + 1);
	// The order fixes the item numbers: the root is locRootItem, Buildings follows at + 1, Props +
	// 2, Roads + 3 and Trees + 4. The parent lines below count on this, so a new group belongs at
	// the end. The first entry points into root, which must outlive the array.
	const char* const groups[] = {root.c_str(), "Buildings", "Props", "Roads", "Trees"};
	for (s32 g = 0; g < 5; ++g)
	{
		scene.Line("AddNullObject %s", groups[g]);
		locMotion(scene);
		// The root itself has no parent; the four groups hang under it.
		if (g > 0)
			scene.Line("ParentItem %d", locRootItem);
		scene.Line("ShadowOptions 7");
		scene.Line("");
		scene.Line("AmbientColor 1 1 1");
		scene.Line("AmbientIntensity 0.05");
	}
	// 4. The object files' layers under their groups.
	for (const ObjectFile& object : myObjectFiles)
	{
		// Landscape files match none of the folders and go directly under the root.
		const s32 parent = object.myPath.find("Buildings/") != std::string::npos ? locRootItem + 1
			: object.myPath.find("Props/") != std::string::npos                  ? locRootItem + 2
			: object.myPath.find("Roads/") != std::string::npos                  ? locRootItem + 3
																				 : locRootItem;
		// Layers are numbered from 1 in the scene, and each is loaded as an item of its own with
		// its own parent line.
		for (s32 layer = 1; layer <= object.myLayerCount; ++layer)
		{
			scene.Line("");
			scene.Line("LoadObjectLayer %d %s", layer, object.myPath.c_str());
			locMotion(scene);
			scene.Line("");
			scene.Line("ParentItem %d", parent);
			scene.Line("ShadowOptions 7");
		}
	}
	// 5. A placeholder per tree.
	for (const QC_Vector3f& tree : myTreePositions)
	{
		scene.Line("");
		scene.Line("LoadObjectLayer 1 %s", "cutscenes/props/DummyObjects/tree.lwo");
		locMotion(scene, &tree);
		scene.Line("");
		scene.Line("ParentItem %d", locRootItem + 4);
		scene.Line("ShadowOptions 7");
	}
	// 6. The fixed tail: ambient, one distant light, the camera, render
	// settings.
	scene.Line("");
	scene.Line("AmbientColor 1 1 1");
	scene.Line("AmbientIntensity 0.05");
	scene.Line("");
	scene.Line("AddLight");
	scene.Line("LightName Light");
	scene.Line("ShowLight 1 -1");
	// The first three values are the position, the next three the rotation, as in locItemMotion's
	// channels.
	locItemMotion(scene, "Light", {-2.0f, 2.0f, -2.0f, 0.78539813f, 0.61086524f, 0.0f});
	scene.Line("LightColor 1 1 1");
	scene.Line("LightIntensity 1");
	scene.Line("LightType 0");
	scene.Line("ShadowType 1");
	scene.Line("");
	scene.Line("AddCamera");
	scene.Line("CameraName Camera");
	scene.Line("ShowCamera 1 -1");
	locItemMotion(scene, "Camera", {-0.75686264f, 24.159998f, -153.84f, 0.0f, 0.0f, 0.0f});
	scene.Line("ZoomFactor 3.2");
	scene.Line("FrameSize 640 480");
	scene.Line("");
	for (const char* line : {"RenderMode 2", "RayTraceEffects 0", "AntiAliasing 0", "BackdropColor 0 0 0", "GridNumber 100",
			 "GridSize 1", "ViewMode 5"})
		scene.Line("%s", line);
	// Line does not report errors, so a failed write anywhere above comes out here.
	return scene.Close();
}

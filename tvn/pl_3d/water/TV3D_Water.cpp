// The water's meshes: the watermesh file's reader and the device buffers.
#include "TV3D_Water.h"

#include "QC_Xml.h"
#include "QR_Render.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
	// Every number of a list takes at least one character and one separator:
	// a count the element's text cannot hold is refused before anything is
	// sized by it.
	bool locTextHolds(const QC_Xml::Text& aText, s64 aNumbers)
	{
		// Two vertices mean 6 numbers, so the text needs at least 12 characters. The 64-bit
		// product keeps a huge count from wrapping round and passing.
		return aNumbers > 0 && aNumbers * 2 <= s64(aText.myLength);
	}

	// A missing or empty "count" gives 0, which both readers below refuse because they ask for at
	// least 1.
	s32 locCount(const QC_Xml::Element& anElement)
	{
		const QC_Xml::Text value = anElement.GetAttributeValue("count");
		return value.IsEmpty() ? 0 : value.ToInt();
	}

	// aCount vertices from a "verts" or "lowverts" text.
	bool locReadPositions(const QC_Xml::Element& anElement, s32 aCount, std::vector<f32>& aPositionsOut)
	{
		// The limits are tested before the vector is sized, so a false count in the file can't
		// cause a large allocation. The vertex maximum keeps each vertex reachable by a 16-bit
		// index.
		if (aCount < 1 || aCount > TV3D_Water::MAX_MESH_VERTICES || !locTextHolds(anElement.GetText(), s64(aCount) * 3))
			return false;
		aPositionsOut.assign(std::size_t(aCount) * 3, 0.0f);
		return anElement.GetText().ReadVector3Array(aPositionsOut.data(), aCount) == aCount;
	}

	// aCount triangles whose indices (their low 16 bits) all lie below
	// aVertexCount.
	bool locReadTriangles(const QC_Xml::Element& anElement, s32 aCount, s32 aVertexCount, std::vector<u16>& anIndicesOut)
	{
		// Triangles have no fixed maximum; the length of the text is what bounds them.
		if (aCount < 1 || !locTextHolds(anElement.GetText(), s64(aCount) * 3))
			return false;
		std::vector<s32> values(std::size_t(aCount) * 3, 0);
		if (anElement.GetText().ReadIntArray(values.data(), s32(values.size())) != s32(values.size()))
			return false;
		anIndicesOut.resize(values.size());
		for (std::size_t i = 0; i < values.size(); ++i)
		{
			// The mask comes before the range test, so it is the stored value that is tested:
			// 65537 becomes 1 and passes in a mesh of two or more vertices, while -1 becomes 65535
			// and passes only in a mesh of 65536.
			anIndicesOut[i] = u16(u32(values[i]) & 0xFFFFu);
			if (s32(anIndicesOut[i]) >= aVertexCount)
				return false;
		}
		return true;
	}

	// Appends to the arrays, so the caller must have emptied them first. aColors holds either one
	// word per vertex or nothing at all, and nothing makes each vertex opaque white.
	void locFill(QC_GrowingArray<TV3D_WaterVertex>& aVerts, QC_GrowingArray<u16>& anIndices,
		const std::vector<f32>& aPositions, const std::vector<u32>& aColors, const std::vector<u16>& aTriangles)
	{
		const s32 count = s32(aPositions.size() / 3);
		aVerts.Reserve(count);
		for (s32 i = 0; i < count; ++i)
		{
			TV3D_WaterVertex vertex;
			vertex.myX = aPositions[std::size_t(i) * 3];
			vertex.myY = aPositions[std::size_t(i) * 3 + 1];
			vertex.myZ = aPositions[std::size_t(i) * 3 + 2];
			vertex.myColor = aColors.empty() ? 0xFFFFFFFFu : aColors[std::size_t(i)];
			(void)aVerts.Add(vertex);
		}
		anIndices.Reserve(s32(aTriangles.size()));
		for (u16 index : aTriangles)
			(void)anIndices.Add(index);
	}

	// Takes the pointer by reference and clears it, so releasing twice does nothing the second
	// time and CreateBuffers sees that a new buffer is needed.
	template <typename Buffer, typename Release>
	void locRelease(Buffer*& aBuffer, Release aRelease)
	{
		if (aBuffer)
			aRelease(aBuffer);
		aBuffer = nullptr;
	}
}

TV3D_Water::TV3D_Water()
{
	(void)myMeshVerts.Init(1024, 1024);
	(void)myMeshIndices.Init(1024, 1024);
	(void)myLowMeshVerts.Init(512, 512);
	(void)myLowMeshIndices.Init(512, 512);
	(void)myTrails.Init(16, 16);
	(void)myTestBoats.Init(16, 16);
}

TV3D_Water::~TV3D_Water()
{
	PrivReleaseTrails();
	PrivReleaseAll();
}

bool TV3D_Water::LoadWaterMesh(const char* aFileName)
{
	// The meshes must be empty before PrivLoad because locFill appends. A null name or a failed
	// parse still goes through PrivFinish, so the device buffers of the previous mesh are released
	// as well.
	PrivEmptyMeshes();
	QC_Xml::Document document;
	return PrivFinish(aFileName && document.ParseFile(aFileName) && PrivLoad(document.GetRoot()));
}

bool TV3D_Water::LoadWaterMeshText(const char* aText, u32 aLength)
{
	PrivEmptyMeshes();
	QC_Xml::Document document;
	return PrivFinish(aText && document.Parse(aText, aLength, false) && PrivLoad(document.GetRoot()));
}

// Reads the required elements into local vectors and fills the full mesh only once positions,
// triangles and colours have all been accepted, so a refusal halfway leaves no partial mesh
// behind.
bool TV3D_Water::PrivLoad(const QC_Xml::Element* aRoot)
{
	// The version is compared as text, so "1.0" or "01" is refused although the number would be
	// the same.
	if (!aRoot || !aRoot->GetName().Equals("watermesh") || !aRoot->GetAttributeValue("version").Equals("1"))
		return false;
	const QC_Xml::Element* verts = aRoot->FindChild("verts");
	const QC_Xml::Element* colors = aRoot->FindChild("colors");
	const QC_Xml::Element* tris = aRoot->FindChild("tris");
	if (!verts || !colors || !tris)
		return false;
	const s32 vertexCount = locCount(*verts);
	std::vector<f32> positions;
	std::vector<u16> triangles;
	if (!locReadPositions(*verts, vertexCount, positions) || !locReadTriangles(*tris, locCount(*tris), vertexCount, triangles))
		return false;
	// The colours have no count of their own: four channels are expected for each vertex of
	// "verts", and fewer refuse the file.
	if (!locTextHolds(colors->GetText(), s64(vertexCount) * 4))
		return false;
	std::vector<s32> channels(std::size_t(vertexCount) * 4, 0);
	if (colors->GetText().ReadIntArray(channels.data(), s32(channels.size())) != s32(channels.size()))
		return false;
	std::vector<u32> colorWords(static_cast<std::size_t>(vertexCount));
	for (std::size_t i = 0; i < colorWords.size(); ++i)
	{
		const s32* rgba = &channels[i * 4];
		// The file lists red, green, blue, alpha, but the word holds alpha on top: "255 128 0 64"
		// becomes 0x40FF8000. Only the low 8 bits count, so 256 is stored as 0.
		colorWords[i] = ((u32(rgba[3]) & 0xFFu) << 24) | ((u32(rgba[0]) & 0xFFu) << 16) | ((u32(rgba[1]) & 0xFFu) << 8)
			| (u32(rgba[2]) & 0xFFu);
	}
	locFill(myMeshVerts, myMeshIndices, positions, colorWords, triangles);

	// The low-detail mesh is optional: missing or unreadable, it stays empty
	// and the file still loads.
	const QC_Xml::Element* lowVerts = aRoot->FindChild("lowverts");
	const QC_Xml::Element* lowTris = aRoot->FindChild("lowtris");
	if (lowVerts && lowTris)
	{
		const s32 lowCount = locCount(*lowVerts);
		std::vector<f32> lowPositions;
		std::vector<u16> lowTriangles;
		// The low-detail indices are tested against the low mesh's own vertex count. The empty
		// colour list passed on makes its vertices white.
		if (locReadPositions(*lowVerts, lowCount, lowPositions)
			&& locReadTriangles(*lowTris, locCount(*lowTris), lowCount, lowTriangles))
			locFill(myLowMeshVerts, myLowMeshIndices, lowPositions, {}, lowTriangles);
	}
	return true;
}

// The old buffers go either way: a refused file leaves no water drawn.
bool TV3D_Water::PrivFinish(bool aLoadedFlag)
{
	// CreateBuffers keeps a buffer that already exists, so the old ones have to be released first;
	// otherwise a larger mesh would be copied into a buffer sized for the previous one. The dirty
	// flag is raised before filling, so without a renderer or after a failed lock it stays up for
	// a later try.
	if (!aLoadedFlag)
		PrivEmptyMeshes();
	ReleaseBuffers();
	if (!aLoadedFlag)
		return false;
	myBuffersDirtyFlag = true;
	CreateBuffers();
	FillBuffers();
	return true;
}

// Makes just the buffers whose pointers are null, sized to the current element counts. A mesh that
// changes size therefore needs ReleaseBuffers before this call. Without a renderer the pointers
// stay as they are.
void TV3D_Water::CreateBuffers()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	QR_Render::EnterDeviceLock();
	const auto create = [renderer, this](const QC_GrowingArray<TV3D_WaterVertex>& aVerts,
							const QC_GrowingArray<u16>& anIndices, QR_VertexBuffer*& aVertexBuffer,
							QR_IndexBuffer*& anIndexBuffer) {
		// A mesh with vertices but no indices, or the reverse, can't be drawn and gets no buffers.
		if (aVerts.Count() == 0 || anIndices.Count() == 0)
			return;
		// The lost callback is registered with this module as its argument, so the buffers must be
		// released before the module is deleted.
		if (!aVertexBuffer)
			aVertexBuffer = renderer->CreateVertexBuffer(s32(sizeof(TV3D_WaterVertex)), aVerts.Count(), false, &OnBuffersLost, this);
		if (!anIndexBuffer)
			anIndexBuffer = renderer->CreateIndexBuffer(anIndices.Count(), false, &OnBuffersLost, this);
	};
	create(myMeshVerts, myMeshIndices, myVertexBuffer, myIndexBuffer);
	create(myLowMeshVerts, myLowMeshIndices, myLowVertexBuffer, myLowIndexBuffer);
	QR_Render::LeaveDeviceLock();
}

// One dirty flag serves both meshes: it is cleared only when both fills succeed, and a retry
// copies both again.
void TV3D_Water::FillBuffers()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	QR_Render::EnterDeviceLock();
	const auto fill = [renderer](const QC_GrowingArray<TV3D_WaterVertex>& aVerts, const QC_GrowingArray<u16>& anIndices,
						  QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer) {
		// An absent low-detail mesh has no buffers and must count as done, or the flag would never
		// clear.
		if (!aVertexBuffer || !anIndexBuffer)
			return true;
		void* vertices = nullptr;
		if (!renderer->LockVertexBuffer(aVertexBuffer, &vertices, 0, aVerts.Count(), false))
			return false;
		// Copies as many elements as were locked. The arrays must still have the counts the
		// buffers were created with.
		std::memcpy(vertices, aVerts.GetData(), std::size_t(aVerts.Count()) * sizeof(TV3D_WaterVertex));
		renderer->UnlockVertexBuffer(aVertexBuffer);
		u16* indices = nullptr;
		// The vertex buffer is already unlocked here, so a failed index lock leaves no lock
		// behind.
		if (!renderer->LockIndexBuffer(anIndexBuffer, &indices, 0, anIndices.Count()))
			return false;
		std::memcpy(indices, anIndices.GetData(), std::size_t(anIndices.Count()) * sizeof(u16));
		renderer->UnlockIndexBuffer(anIndexBuffer);
		return true;
	};
	if (fill(myMeshVerts, myMeshIndices, myVertexBuffer, myIndexBuffer)
		&& fill(myLowMeshVerts, myLowMeshIndices, myLowVertexBuffer, myLowIndexBuffer))
		myBuffersDirtyFlag = false;
	QR_Render::LeaveDeviceLock();
}

// Gives the buffers back under the device lock and leaves the four pointers null. The mesh arrays
// are untouched, so CreateBuffers and FillBuffers can restore the copies.
void TV3D_Water::ReleaseBuffers()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
	{
		// The renderer deleted its buffers with itself.
		myVertexBuffer = myLowVertexBuffer = nullptr;
		myIndexBuffer = myLowIndexBuffer = nullptr;
		return;
	}
	QR_Render::EnterDeviceLock();
	const auto releaseVertices = [renderer](QR_VertexBuffer* aBuffer) { renderer->ReleaseVertexBuffer(aBuffer); };
	const auto releaseIndices = [renderer](QR_IndexBuffer* aBuffer) { renderer->ReleaseIndexBuffer(aBuffer); };
	locRelease(myVertexBuffer, releaseVertices);
	locRelease(myIndexBuffer, releaseIndices);
	locRelease(myLowVertexBuffer, releaseVertices);
	locRelease(myLowIndexBuffer, releaseIndices);
	QR_Render::LeaveDeviceLock();
}

// Only marks the module as dirty and does no device work itself; the copying is left to
// FillBuffers. One lost buffer causes both meshes to be copied again.
bool TV3D_Water::OnBuffersLost(void* aWater)
{
	if (aWater)
		static_cast<TV3D_Water*>(aWater)->myBuffersDirtyFlag = true;
	return true;
}

void TV3D_Water::PrivEmptyMeshes()
{
	(void)myMeshVerts.SetSize(0);
	(void)myMeshIndices.SetSize(0);
	(void)myLowMeshVerts.SetSize(0);
	(void)myLowMeshIndices.SetSize(0);
}

// Writes the format PrivLoad reads, with a blank or line break after each number. An empty full
// mesh is written with a count of 0, which the reader refuses.
std::string TV3D_Water::SaveWaterMeshText() const
{
	std::string text = "<watermesh version=\"1\">\n";
	char line[128];
	const auto vertices = [&](const char* aTag, const QC_GrowingArray<TV3D_WaterVertex>& aVerts) {
		std::snprintf(line, sizeof(line), "<%s count=\"%d\">\n", aTag, aVerts.Count());
		text += line;
		for (s32 i = 0; i < aVerts.Count(); ++i)
		{
			// Nine significant digits are enough to bring a 32-bit float back exactly. Such a
			// number takes about 15 characters, so three of them fit easily in the 128-byte line.
			std::snprintf(line, sizeof(line), "%.9g %.9g %.9g\n", double(aVerts[i].myX), double(aVerts[i].myY), double(aVerts[i].myZ));
			text += line;
		}
		text += std::string("</") + aTag + ">\n";
	};
	const auto triangles = [&](const char* aTag, const QC_GrowingArray<u16>& anIndices) {
		// The count is in triangles, not indices: 12 indices are written as 4. The loop below
		// leaves out an incomplete triangle at the end.
		std::snprintf(line, sizeof(line), "<%s count=\"%d\">\n", aTag, anIndices.Count() / 3);
		text += line;
		for (s32 i = 0; i + 2 < anIndices.Count(); i += 3)
		{
			std::snprintf(line, sizeof(line), "%d %d %d\n", anIndices[i], anIndices[i + 1], anIndices[i + 2]);
			text += line;
		}
		text += std::string("</") + aTag + ">\n";
	};
	vertices("verts", myMeshVerts);
	text += "<colors>\n";
	for (s32 i = 0; i < myMeshVerts.Count(); ++i)
	{
		const u32 c = myMeshVerts[i].myColor;
		// Undoes the packing done in PrivLoad: 0x40FF8000 is written as "255 128 0 64".
		std::snprintf(line, sizeof(line), "%u %u %u %u\n", (c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu, c >> 24);
		text += line;
	}
	text += "</colors>\n";
	triangles("tris", myMeshIndices);
	// The low-detail elements are written as a pair or not at all, since the reader uses them only
	// when both are there.
	if (myLowMeshVerts.Count() > 0 && myLowMeshIndices.Count() > 0)
	{
		vertices("lowverts", myLowMeshVerts);
		triangles("lowtris", myLowMeshIndices);
	}
	text += "</watermesh>\n";
	return text;
}

/*
 * Loads model fixtures written at build time and compares the resulting object with a manifest or
 * with values fixed in the tests. A loaded object owns linked lists of layers, surfaces, envelopes
 * and clips, and ObjectOwner releases the whole of it at the end of a test. The cases go from
 * whole-file counts and refused files to surfaces, geometry, normals and clips. One case drives
 * the primitive readers directly through a shared context that carries the byte count and the
 * failure state. The last two cover the older LightWave 5 format, whose surfaces and textures are
 * converted into the same structures.
 */
#include "QC_LwoLwob.h"
#include "QC_LwoObject.h"

#include "QC_LwoRead.h"
#include "QF_File.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{
	std::string LwoFixture(const std::string& aName)
	{
		return std::string(TVN_BINARY_DIR) + "/fixtures/lwo/" + aName;
	}

	// Returns the manifest records of one kind, split into fields. The callers take the file name
	// from field 1 and what to expect of it from field 2 onwards.
	std::vector<std::vector<std::string>> LwoManifest(const std::string& aKind)
	{
		return QF_TestManifestLines(LwoFixture("manifest.txt"), aKind);
	}

	// Lets unique_ptr release an object through Free. unique_ptr does not call its deleter for a
	// null pointer, so Free(nullptr) needs a direct call to be tested.
	struct ObjectDeleter
	{
		void operator()(QC_LwoObject* anObject) const { QC_LwoObject::Free(anObject); }
	};
	typedef std::unique_ptr<QC_LwoObject, ObjectDeleter> ObjectOwner;

	// Gives an empty owner when the load fails, so a test has to check get() before it
	// dereferences the object.
	ObjectOwner LoadFixture(const std::string& aName)
	{
		return ObjectOwner(QC_LwoObject::Load(LwoFixture(aName).c_str()));
	}

	// Counts the nodes and checks on the way that each following node points back at the one
	// before it. A null list has length 0. The result is compared with the count the loader
	// stored, which must agree with the links.
	template <typename T>
	s32 ListLength(const T* aList)
	{
		s32 count = 0;
		for (const T* at = aList; at; at = at->myNext)
		{
			if (at->myNext)
			{
				EXPECT_EQ(at->myNext->myPrev, at);
			}
			++count;
		}
		return count;
	}

	// Returns the first surface with exactly this name, or null. The pointer belongs to the object
	// and is valid only while its owner lives.
	const QC_LwoSurface* FindSurface(const QC_LwoObject* anObject, const char* aName)
	{
		for (const QC_LwoSurface* surface = anObject->mySurfaces; surface; surface = surface->myNext)
		{
			if (!std::strcmp(surface->myName, aName))
				return surface;
		}
		return nullptr;
	}
}

TEST(QC_LwoObject, EveryFixtureLoadsWithTheCountsAssimpReads)
{
	for (const std::vector<std::string>& record : LwoManifest("object"))
	{
		ObjectOwner object = LoadFixture(record[1]);
		// A fatal check, because the loop below dereferences the object; the first fixture that
		// fails to load ends the test.
		ASSERT_NE(object.get(), nullptr) << record[1];
		// Points, polygons and vertex maps are stored per layer, while the manifest gives one
		// total per file, so they are summed over the layers.
		s32 points = 0;
		s32 polygons = 0;
		s32 vmaps = 0;
		for (const QC_LwoLayer* layer = object->myLayers; layer; layer = layer->myNext)
		{
			points += layer->myPoints.myCount;
			polygons += layer->myPolygons.myCount;
			vmaps += layer->myVMapCount;
			EXPECT_EQ(ListLength(layer->myVMaps), layer->myVMapCount);
		}
		EXPECT_EQ(object->myLayerCount, std::stoi(record[2])) << record[1];
		EXPECT_EQ(ListLength(object->myLayers), std::stoi(record[2])) << record[1];
		EXPECT_EQ(points, std::stoi(record[3])) << record[1];
		EXPECT_EQ(polygons, std::stoi(record[4])) << record[1];
		EXPECT_EQ(object->mySurfaceCount, std::stoi(record[5])) << record[1];
		EXPECT_EQ(ListLength(object->mySurfaces), object->mySurfaceCount) << record[1];
		EXPECT_EQ(vmaps, std::stoi(record[6])) << record[1];
	}
}

TEST(QC_LwoObject, BrokenObjectsAndOutOfRangeIndicesGiveNull)
{
	// Each damaged file must be refused as a whole, not returned half read. Field 2 only describes
	// the damage for the failure message.
	for (const std::vector<std::string>& record : LwoManifest("bad"))
		EXPECT_EQ(LoadFixture(record[1]).get(), nullptr) << record[1] << " (" << record[2] << ")";
	// A file that does not exist and a null path give null just as broken content does.
	EXPECT_EQ(QC_LwoObject::Load(LwoFixture("missing.lwo").c_str()), nullptr);
	EXPECT_EQ(QC_LwoObject::Load(nullptr), nullptr);
	QC_LwoObject::Free(nullptr);
}

TEST(QC_LwoObject, AChunkLongerThanTheFileIsRefusedBeforeMemoryIsSizedFromIt)
{
	// huge_pnts.lwo is 32 bytes; its PNTS chunk claims 256 MB, room for 22
	// million points. The reader must refuse it from the length alone: the
	// peak resident memory of the process may not grow by the hundreds of
	// megabytes that zero-filled point records of that count would take.
	rusage before = {};
	ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
	EXPECT_EQ(LoadFixture("huge_pnts.lwo").get(), nullptr);
	rusage after = {};
	ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
	// ru_maxrss is in kilobytes on Linux, so this allows 64 MB of growth. Even a plain 256 MB
	// buffer for the claimed chunk, once filled, would exceed it four times over.
	const long allowedKilobytes = 64 * 1024;
	// ru_maxrss is a peak and does not fall when memory is released, so a large block that was
	// filled and freed before Load returned would still show here.
	EXPECT_LT(after.ru_maxrss - before.ru_maxrss, allowedKilobytes);
}

TEST(QC_LwoObject, TagsBecomeSurfacesAndAMissingSurfaceIsDefaultGrey)
{
	ObjectOwner object = LoadFixture("cube.lwo");
	ASSERT_NE(object.get(), nullptr);
	// The loop further down expects polygons of both tags, so the count is settled before the
	// surfaces are looked up.
	ASSERT_EQ(object->myTags.myCount, 2);
	const QC_LwoSurface* red = FindSurface(object.get(), "Red");
	const QC_LwoSurface* blue = FindSurface(object.get(), "Blue");
	ASSERT_NE(red, nullptr);
	ASSERT_NE(blue, nullptr);
	EXPECT_EQ(red->myColour[0], 1.0f);
	EXPECT_EQ(red->myColour[1], 0.0f);
	EXPECT_FLOAT_EQ(red->myDiffuse.myValue, 0.8f);
	EXPECT_FLOAT_EQ(red->mySmoothingAngle, 1.5f);
	// Nothing but the tag name identifies Blue, so the values from here to the sidedness are the
	// defaults that the loader fills in.
	for (s32 c = 0; c < 3; ++c)
		EXPECT_FLOAT_EQ(blue->myColour[c], 0.78431f);
	EXPECT_EQ(blue->myDiffuse.myValue, 1.0f);
	EXPECT_FLOAT_EQ(blue->myGlossiness.myValue, 0.4f);
	EXPECT_EQ(blue->myRefractionIndex.myValue, 1.0f);
	EXPECT_EQ(blue->myBump.myValue, 1.0f);
	EXPECT_EQ(blue->mySidedness, 1);
	const QC_LwoLayer* layer = object->myLayers;
	// The polygon's surface is compared as a pointer: the loader must have turned the tag into a
	// link to the very surface in the object's list. Polygons 0 to 2 use Red and 3 to 5 use Blue.
	for (s32 i = 0; i < 6; ++i)
		EXPECT_EQ(layer->myPolygons.myPolygons[i].mySurface, i < 3 ? red : blue) << i;

	// The colour texture with its image map and mapping.
	ASSERT_EQ(red->myColourTextureCount, 1);
	// The texture count was asserted above because this pointer is dereferenced without a further
	// check.
	const QC_LwoTexture* texture = red->myColourTextures;
	EXPECT_EQ(texture->myType, QC_LwoID('I', 'M', 'A', 'P'));
	EXPECT_EQ(texture->myImageMap.myProjection, 5);
	EXPECT_EQ(texture->myImageMap.myClip, 1);
	EXPECT_STREQ(texture->myImageMap.myVMapName, "UV");
	EXPECT_EQ(texture->myImageMap.myAntialiasingFlags, 1);
	// Size and opacity are expected to be 1, which leaves the texture unscaled and fully opaque.
	EXPECT_EQ(texture->myMapping.mySize.myValue[2], 1.0f);
	EXPECT_EQ(texture->myOpacity.myValue, 1.0f);
}

TEST(QC_LwoObject, GeometryEnvelopesAndVertexMapsAreReadAndLinked)
{
	ObjectOwner object = LoadFixture("cube.lwo");
	ASSERT_NE(object.get(), nullptr);
	const QC_LwoLayer* layer = object->myLayers;
	EXPECT_STREQ(layer->myName, "Cube");
	EXPECT_EQ(layer->myBoundingBox[0], -1.0f);
	EXPECT_EQ(layer->myBoundingBox[5], 1.0f);
	// Each corner of the cube lies on three faces.
	for (s32 p = 0; p < 8; ++p)
		EXPECT_EQ(layer->myPoints.myPoints[p].myPolygonCount, 3) << p;
	// Face 0 (points 0, 1, 3, 2 at x = -1) faces -x.
	const QC_LwoPolygon& face = layer->myPolygons.myPolygons[0];
	EXPECT_EQ(face.myType, QC_LwoID('F', 'A', 'C', 'E'));
	// Taking the absolute value leaves the direction open, so only the axis of the normal is
	// checked here.
	EXPECT_FLOAT_EQ(std::fabs(face.myNormal[0]), 1.0f);
	EXPECT_FLOAT_EQ(face.myNormal[1], 0.0f);

	// The VMAP's values sit at their points, the VMAD's at polygon 2's vertex
	// of point 4.
	for (s32 p = 0; p < 8; ++p)
	{
		// The count is fatal because entry 0 is read next. The entry's index says which value of
		// the map belongs to the point, and here value p belongs to point p.
		ASSERT_EQ(layer->myPoints.myPoints[p].myVMapCount, 1) << p;
		EXPECT_EQ(layer->myPoints.myPoints[p].myVMaps[0].myIndex, p);
	}
	const QC_LwoPolygon& third = layer->myPolygons.myPolygons[2];
	// A VMAD value belongs to one corner of one polygon, not to the point everywhere. So only the
	// vertex of polygon 2 that uses point 4 has an entry, and its other vertices have none.
	for (s32 v = 0; v < third.myVertexCount; ++v)
		EXPECT_EQ(third.myVertices[v].myVMapCount, third.myVertices[v].myPoint == 4 ? 1 : 0) << v;

	// Keys are sorted by time; the span applies to the key read last.
	ASSERT_EQ(object->myEnvelopeCount, 1);
	const QC_LwoEnvelope* envelope = object->myEnvelopes;
	EXPECT_STREQ(envelope->myName, "Position.X");
	EXPECT_EQ(envelope->myType, 0x0301);
	// Two keys must exist before the list is followed to the second one.
	ASSERT_EQ(envelope->myKeyCount, 2);
	EXPECT_EQ(envelope->myKeys->myTime, 0.0f);
	EXPECT_EQ(envelope->myKeys->myNext->myTime, 1.0f);
	// Tension and bias must still be on the key at time 1 after sorting.
	EXPECT_EQ(envelope->myKeys->myNext->myTension, 0.5f);
	EXPECT_EQ(envelope->myKeys->myNext->myBias, 0.125f);
	// Sorting relinks the keys, so the backward link is checked as well.
	EXPECT_EQ(envelope->myKeys->myNext->myPrev, envelope->myKeys);
	EXPECT_EQ(object->myClipCount, 1);
}

TEST(QC_LwoObject, LayersPointListsAndLongIndicesFollowTheFile)
{
	ObjectOwner none = LoadFixture("no_layr.lwo");
	ASSERT_NE(none.get(), nullptr);
	// A file without a layer of its own still gets one, so code that walks the layers finds its
	// points and polygons there.
	EXPECT_EQ(none->myLayerCount, 1);

	ObjectOwner two = LoadFixture("two_layers.lwo");
	ASSERT_NE(two.get(), nullptr);
	const QC_LwoLayer* top = two->myLayers->myNext;
	ASSERT_NE(top, nullptr);
	EXPECT_STREQ(top->myName, "Top");
	EXPECT_EQ(top->myNumber, 1);
	EXPECT_EQ(top->myParent, 0);
	EXPECT_EQ(top->myPoints.myCount, 4);
	// The index counts within the layer's own 4 points; it must not be shifted by the points of
	// the layer below.
	EXPECT_EQ(top->myPolygons.myPolygons[0].myVertices[2].myPoint, 2);

	// The second POLS counts from the second PNTS (after the first one's 4
	// points); its point 1 was written as a 0xFF-prefixed index.
	ObjectOwner offsets = LoadFixture("two_pnts.lwo");
	ASSERT_NE(offsets.get(), nullptr);
	const QC_LwoPolygonList& polygons = offsets->myLayers->myPolygons;
	ASSERT_EQ(polygons.myCount, 2);
	// The stored indices are relative, so the start of the second point list is added: 4 + 0, 4 +
	// 1 and 4 + 2 give 4, 5 and 6. Polygon 0 keeps its index 2, because the offset must not reach
	// polygons read earlier.
	EXPECT_EQ(polygons.myPolygons[1].myVertices[0].myPoint, 4);
	EXPECT_EQ(polygons.myPolygons[1].myVertices[1].myPoint, 5);
	EXPECT_EQ(polygons.myPolygons[1].myVertices[2].myPoint, 6);
	EXPECT_EQ(polygons.myPolygons[0].myVertices[2].myPoint, 2);
	EXPECT_EQ(polygons.myPolygons[1].mySurface, polygons.myPolygons[0].mySurface);
}

TEST(QC_LwoObject, VertexNormalsAreSmoothedOnlyWithinTheSmoothingAngle)
{
	struct Case
	{
		const char* myName;
		f32 myExpected[3];
	};
	// Two perpendicular unit normals (0, 0, 1) and (0, 1, 0) add up to (0, 1, 1). Divided by its
	// length, the square root of 2, that gives about 0.7071 in y and z.
	const f32 half = std::sqrt(0.5f);
	// At point 0 the floor faces +z and the wall (0, 5, 4, 1) faces +y.
	const Case cases[] = {
		{"sharp.lwo", {0.0f, 0.0f, 1.0f}},
		{"smooth.lwo", {0.0f, half, half}},
	};
	// The two faces meet at a right angle. In sharp.lwo that is beyond the smoothing angle, so
	// point 0 keeps the floor's own normal; in smooth.lwo both faces contribute.
	for (const Case& c : cases)
	{
		ObjectOwner object = LoadFixture(c.myName);
		ASSERT_NE(object.get(), nullptr) << c.myName;
		const QC_LwoPolygon& floor = object->myLayers->myPolygons.myPolygons[0];
		EXPECT_NEAR(floor.myNormal[2], 1.0f, 1e-6f) << c.myName;
		// The expected normals hold for point 0 only, so the first vertex must be that point.
		ASSERT_EQ(floor.myVertices[0].myPoint, 0);
		for (s32 i = 0; i < 3; ++i)
			EXPECT_NEAR(floor.myVertices[0].myNormal[i], c.myExpected[i], 1e-5f) << c.myName << " " << i;
		// Point 2 belongs to the floor alone.
		EXPECT_NEAR(floor.myVertices[2].myNormal[2], 1.0f, 1e-6f) << c.myName;
	}
}

TEST(QC_LwoReadValue, PrimitivesReadBigEndianValuesAndStopAfterAFailure)
{
	QF_File file;
	ASSERT_TRUE(file.Open(LwoFixture("values.bin").c_str(), QF_File::MODE_READ));
	// The count starts at 0 together with the file position, so the byte counts expected below are
	// also offsets in the file.
	QC_LwoReadContext context = {&file, 0};
	EXPECT_EQ(QC_LwoReadValueU1(context), 0x12);
	EXPECT_EQ(QC_LwoReadValueU2(context), 0x3456);
	EXPECT_EQ(QC_LwoReadValueI2(context), -2);
	EXPECT_EQ(QC_LwoReadValueU4(context), 0x789ABCDEu);
	EXPECT_EQ(QC_LwoReadValueF4(context), 1.5f);
	EXPECT_EQ(QC_LwoReadValueVX(context), 0x0102u);
	// The six reads so far took 1 + 2 + 2 + 4 + 4 + 2 bytes. The variable-length index took only
	// two, since its first byte was not 0xFF.
	EXPECT_EQ(context.myByteCount, 15);
	// The long form takes four bytes: a 0xFF marker, which is not part of the value, and three
	// bytes of index. That moves the count from 15 to 19.
	EXPECT_EQ(QC_LwoReadValueVX(context), 0x0ABCDEu);
	EXPECT_EQ(context.myByteCount, 19);
	struct StringCase
	{
		bool myEmptyAsNullFlag;
		const char* myExpected;
		s32 myCountAfter;
	};
	// Strings end with a zero byte and are padded to an even length. "abc" takes 4 bytes, from 19
	// to 23; "ab" takes 3 plus one of padding, from 23 to 27.
	const StringCase strings[] = {{false, "abc", 23}, {false, "ab", 27}, {false, "\x01", 29}};
	for (const StringCase& c : strings)
	{
		char* text = QC_LwoReadValueS0(context, c.myEmptyAsNullFlag);
		ASSERT_NE(text, nullptr);
		EXPECT_STREQ(text, c.myExpected);
		EXPECT_EQ(context.myByteCount, c.myCountAfter);
		// The reader allocates the text and the caller has to release it with std::free.
		std::free(text);
	}
	EXPECT_EQ(QC_LwoReadValueID4(context), QC_LwoID('S', 'U', 'R', 'F'));
	EXPECT_FALSE(context.HasFailed());
	// One byte is left: a U4 fails, and so does every read after it.
	EXPECT_EQ(QC_LwoReadValueU4(context), 0u);
	// A failure replaces the byte count with a marker value. Later reads see it, return 0 or null
	// and leave it in place, so a caller can read several fields and check once at the end.
	EXPECT_EQ(context.myByteCount, QC_LWO_READ_FAILED);
	EXPECT_EQ(QC_LwoReadValueU1(context), 0);
	EXPECT_EQ(QC_LwoReadValueS0(context), nullptr);
	EXPECT_EQ(context.myByteCount, QC_LWO_READ_FAILED);

	// An empty string in a tag list or vertex map is null.
	ASSERT_TRUE(file.Seek(27, 0));
	// Resetting the count also clears the failure marker; without this the next read would refuse
	// at once.
	context.myByteCount = 0;
	EXPECT_EQ(QC_LwoReadValueS0(context, true), nullptr);
	EXPECT_EQ(context.myByteCount, 2);
}

TEST(QC_LwoObject, ClipChunksAreReadWithTheirSource)
{
	ObjectOwner object = LoadFixture("cube.lwo");
	ASSERT_NE(object.get(), nullptr);
	// The first clip is dereferenced below, so a missing one has to end the test here.
	ASSERT_EQ(object->myClipCount, 1);
	const QC_LwoClip* clip = object->myClips;
	EXPECT_EQ(clip->myIndex, 1);
	EXPECT_EQ(clip->myType, QC_LwoID('S', 'T', 'I', 'L'));
	EXPECT_STREQ(clip->myName, "images/brick.tga");
	EXPECT_FLOAT_EQ(clip->myContrast.myValue, 1.0f);
	EXPECT_FLOAT_EQ(clip->myGamma.myValue, 1.0f);
	EXPECT_EQ(LoadFixture("clip_overrun.lwo").get(), nullptr) << "a clip sub-chunk past the chunk fails the object";
}

TEST(QC_LwoObject, LightWave5SurfacesTexturesAndClipsAreConverted)
{
	ObjectOwner object = LoadFixture("lwob_cube.lwo");
	ASSERT_NE(object.get(), nullptr);
	const QC_LwoSurface* red = FindSurface(object.get(), "Red");
	const QC_LwoSurface* blue = FindSurface(object.get(), "Blue");
	// Both pointers are used throughout the test, so a missing surface must stop it.
	ASSERT_TRUE(red && blue);
	const QC_LwoLayer& layer = *object->myLayers;
	EXPECT_EQ(layer.myPolygons.myPolygons[0].mySurface, red);
	// The minus sign only marks that detail polygons follow; the surface is still number 2, Blue.
	// The detail count must be read past, or it would be taken for the start of the next polygon.
	EXPECT_EQ(layer.myPolygons.myPolygons[4].mySurface, blue) << "surface number -2 with its detail count";
	EXPECT_EQ(layer.myPolygons.myPolygons[4].myType, QC_LwoID('F', 'A', 'C', 'E'));

	EXPECT_FLOAT_EQ(red->myColour[0], 1.0f);
	EXPECT_FLOAT_EQ(red->myColour[1], 0.0f);
	EXPECT_FLOAT_EQ(red->mySmoothingAngle, 1.56207f);
	EXPECT_EQ(red->mySidedness, 3);
	EXPECT_FLOAT_EQ(red->myDiffuse.myValue, 0.75f);
	// The stored gloss of 64 is scaled while loading: 64 * 0.0480899 is about 3.078.
	EXPECT_FLOAT_EQ(red->myGlossiness.myValue, 64 * 0.0480899f);
	ASSERT_EQ(red->myColourTextureCount, 1);
	const QC_LwoTexture& image = *red->myColourTextures;
	EXPECT_EQ(image.myType, QC_LwoID('I', 'M', 'A', 'P'));
	EXPECT_EQ(image.myImageMap.myProjection, 0) << "Planar";
	EXPECT_EQ(image.myImageMap.myClip, 1);
	EXPECT_EQ(image.myAxis, 1);
	// The axis is held both in the texture and in its image map, and the conversion has to fill in
	// both.
	EXPECT_EQ(image.myImageMap.myAxis, 1);
	EXPECT_EQ(image.myImageMap.myAntialiasingFlags, 1);
	EXPECT_FLOAT_EQ(image.myMapping.mySize.myValue[2], 2.0f);

	// A velocity of (1, 0, 0) about the centre (0, 0, 0): three linear
	// envelopes, X from 0 to 30 in one second.
	EXPECT_EQ(image.myMapping.myCentre.myEnvelope, 1);
	// The count is fatal because the third envelope is reached through two myNext links below.
	ASSERT_EQ(object->myEnvelopeCount, 3);
	const QC_LwoEnvelope* x = object->myEnvelopes;
	EXPECT_STREQ(x->myName, "Position.X");
	EXPECT_STREQ(x->myNext->myNext->myName, "Position.Z");
	EXPECT_EQ(x->myNext->myType, 0x0302);
	ASSERT_EQ(x->myKeyCount, 2);
	// A velocity of 1 is multiplied by 30 to give the value at the second key. The Y velocity is
	// 0, so the next envelope ends where it began.
	EXPECT_FLOAT_EQ(x->myKeys->myNext->myValue, 30.0f);
	EXPECT_FLOAT_EQ(x->myNext->myKeys->myNext->myValue, 0.0f);
	EXPECT_EQ(x->myBehavior[1], 5);

	EXPECT_FLOAT_EQ(blue->myLuminosity.myValue, 0.5f);
	ASSERT_EQ(blue->myShaderCount, 1);
	EXPECT_STREQ(blue->myShaders->myName, "Shade1X") << "a name without terminator in the file";
	EXPECT_EQ(blue->myShaders->myDataSize, 6u);
	EXPECT_EQ(blue->myReflectionImage, 2);
	EXPECT_EQ(blue->myReflectionOptions, 3);
	// The second clip is followed without a null check, so both must be present.
	ASSERT_EQ(object->myClipCount, 2);
	const QC_LwoClip* sequence = object->myClips->myNext;
	EXPECT_EQ(sequence->myType, QC_LwoID('I', 'S', 'E', 'Q'));
	EXPECT_STREQ(sequence->myPrefix, "images/wave");
	EXPECT_EQ(sequence->myDigits, 3);
	ASSERT_EQ(blue->myBump.myTextureCount, 1);
	const QC_LwoTexture& noise = *blue->myBump.myTextures;
	EXPECT_EQ(noise.myType, QC_LwoID('P', 'R', 'O', 'C'));
	EXPECT_STREQ(noise.myProcedural.myName, "Fractal Noise");
	EXPECT_FLOAT_EQ(noise.myProcedural.myValue[0], 2.0f) << "TVAL after TCLR";
	// TCLR and TVAL share the value slots. TVAL overwrites only slot 0 with 2.0, while slot 1
	// keeps the colour byte 128 scaled to 128 / 255, about 0.502.
	EXPECT_FLOAT_EQ(noise.myProcedural.myValue[1], 128.0f / 255.0f);
	EXPECT_STREQ(noise.myMapping.myReferenceObject, "Null") << "a name without terminator in the file";
}

TEST(QC_LwoObject, LightWave5TextureTextsChooseTheirKindAndProjection)
{
	// The words "Image Map" make the texture an image map, and the words before them choose the
	// projection. With none, as in the bare "Image Map", it is 0, the same as Planar. Any text
	// without them, such as "Ripples", is taken as the name of a procedural texture.
	struct
	{
		const char* myText;
		u32 myType;
		s32 myProjection;
	} const cases[] = {
		{"Planar Image Map", QC_LwoID('I', 'M', 'A', 'P'), 0},
		{"Cylindrical Image Map", QC_LwoID('I', 'M', 'A', 'P'), 1},
		{"Spherical Image Map", QC_LwoID('I', 'M', 'A', 'P'), 2},
		{"Cubic Image Map", QC_LwoID('I', 'M', 'A', 'P'), 3},
		{"Front Projection Image Map", QC_LwoID('I', 'M', 'A', 'P'), 4},
		{"Image Map", QC_LwoID('I', 'M', 'A', 'P'), 0},
		{"Ripples", QC_LwoID('P', 'R', 'O', 'C'), 0},
	};
	for (const auto& test : cases)
	{
		// Allocated with malloc because the text is handed over to the texture: the test does not
		// free it directly, and the procedural name is released with std::free below.
		char* text = static_cast<char*>(std::malloc(std::strlen(test.myText) + 1));
		std::strcpy(text, test.myText);
		QC_LwoTexture* texture = QC_LwoCreateLwobTexture(text);
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->myType, test.myType) << test.myText;
		EXPECT_EQ(texture->myImageMap.myProjection, test.myProjection) << test.myText;
		// Size and opacity must start at 1 for either kind, before any chunk has set them.
		EXPECT_FLOAT_EQ(texture->myMapping.mySize.myValue[1], 1.0f);
		EXPECT_FLOAT_EQ(texture->myOpacity.myValue, 1.0f);
		if (test.myType == QC_LwoID('P', 'R', 'O', 'C'))
		{
			EXPECT_STREQ(texture->myProcedural.myName, test.myText);
		}
		// The texture was made on its own and belongs to no object, so the test releases its parts
		// itself, the name before the structure that points to it. std::free accepts a null name.
		std::free(texture->myProcedural.myName);
		std::free(texture);
	}
}

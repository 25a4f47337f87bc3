// QC_LwoObject: a LightWave object read from an LWO2 file (an IFF "FORM" of
// type "LWO2", big-endian): layers with points, polygons and vertex maps,
// the tag list, surfaces with their textures and shaders, envelopes and image
// clips. Callers take the geometry and release the object with Free.
//
// Every record is a plain structure from the C allocator (zero-filled);
// listed records begin with their next and previous links. Names are C
// strings owned by their record. Load returns null, logging nothing, for a
// file that cannot be opened, a wrong header, a short read, a chunk longer
// than what is left of its FORM or of the file (checked before anything is
// sized from the length), a sub-chunk that overruns its record, or an index (point, polygon, tag, vertex map) that
// points outside what the file holds.
//
// File layout read by Load (every chunk: a 4-character id and a U4 length,
// padded to even; sub-chunks have U2 lengths; unknown ids are skipped):
//
//   chunk | content
//   ------+-------------------------------------------------------------------
//   LAYR  | U2 number, U2 flags, 3 F4 pivot, S0 name, [U2 parent]
//   PNTS  | 3 F4 per point, appended to the current layer
//   POLS  | ID4 type, then polygons: U2 (low 10 bits vertex count, top 6
//         | flags) and that many VX point indices (of the layer's last PNTS)
//   TAGS  | S0 names, appended to the tag list
//   PTAG  | ID4 type; SURF, PART, SMGP: (VX polygon, VX tag) pairs
//   VMAP  | ID4 type, U2 dimension, S0 name, then (VX point, dimension F4)
//   VMAD  | as VMAP, with a VX polygon after each point
//   SURF  | S0 name, S0 source, sub-chunks (colour and shading values, BLOK
//         | textures and shaders)
//   ENVL  | VX index, sub-chunks TYPE, PRE, POST, KEY, SPAN, CHAN, NAME
//   CLIP  | an image clip (QC_LwoReadClip)
//   BBOX  | 6 F4: the current layer's bounding box
//
// After reading: bounding boxes, polygon normals, point-to-polygon links,
// surfaces for the tags (a tag without a SURF gets a default grey surface),
// vertex normals (smoothed by the surface's smoothing angle within a
// smoothing group) and vertex-map values attached to points and vertices.
//
// Threads: Load and Free keep no shared state; one object is used by one
// thread at a time.
#pragma once

#include "QC_LwoClip.h"
#include "QC_Types.h"

struct QC_LwoReadContext;

struct QC_LwoKey
{
	QC_LwoKey* myNext;
	QC_LwoKey* myPrev;
	f32 myValue;
	f32 myTime;
	u32 myShape; // "TCB", "HERM", "BEZI", "BEZ2", "LINE", "STEP"
	f32 myTension;
	f32 myContinuity;
	f32 myBias;
	f32 myParameters[4];
};

// A plug-in reference: an envelope channel (name, flags, data) or a shader
// (ordinal, enabled flag in myFlags, name, data).
struct QC_LwoPlugin
{
	QC_LwoPlugin* myNext;
	QC_LwoPlugin* myPrev;
	char* myOrdinal;
	char* myName;
	s32 myFlags;
	void* myData;
	u32 myDataSize;
};

struct QC_LwoEnvelope
{
	QC_LwoEnvelope* myNext;
	QC_LwoEnvelope* myPrev;
	s32 myIndex;
	s32 myType;
	char* myName;
	s32 myBehavior[2]; // pre, post
	QC_LwoKey* myKeys; // sorted by time
	s32 myKeyCount;
	QC_LwoPlugin* myChannels;
	s32 myChannelCount;
};

// A value with an envelope index (0: none).
struct QC_LwoEnvelopedValue
{
	f32 myValue;
	s32 myEnvelope;
};

struct QC_LwoEnvelopedVector
{
	f32 myValue[3];
	s32 myEnvelope;
};

struct QC_LwoTextureMapping
{
	QC_LwoEnvelopedVector myCentre;
	QC_LwoEnvelopedVector mySize;
	QC_LwoEnvelopedVector myRotation;
	QC_LwoEnvelopedVector myFalloff;
	s32 myFalloffType;
	char* myReferenceObject;
	s32 myCoordinateSystem;
};

struct QC_LwoImageMap
{
	s32 myClip;
	s32 myProjection;
	s32 myAxis;
	char* myVMapName;
	s32 myWrapWidth;
	s32 myWrapHeight;
	QC_LwoEnvelopedValue myWrapAmountWidth;
	QC_LwoEnvelopedValue myWrapAmountHeight;
	s32 myAntialiasingFlags;
	f32 myAntialiasingStrength;
	s32 myPixelBlending;
	s32 myStickyFlag;
	QC_LwoEnvelopedValue myStickyTime;
	QC_LwoEnvelopedValue myAmplitude;
};

struct QC_LwoProcedural
{
	s32 myAxis;
	f32 myValue[3];
	char* myName;
	void* myData;
	u32 myDataSize;
};

struct QC_LwoGradientKey
{
	f32 myValue;
	f32 myRgba[4];
};

struct QC_LwoGradient
{
	char* myParameterName;
	char* myItemName;
	f32 myStart;
	f32 myEnd;
	s32 myRepeat;
	QC_LwoGradientKey* myKeys;
	s32 myKeyCount;
	s16* myInterpolations;
	s32 myInterpolationCount;
};

struct QC_LwoTexture
{
	QC_LwoTexture* myNext;
	QC_LwoTexture* myPrev;
	char* myOrdinal;
	u32 myType; // IMAP, PROC or GRAD
	u32 myChannel;
	s32 myOpacityType;
	QC_LwoEnvelopedValue myOpacity;
	s32 myEnabled;
	s32 myNegative;
	s32 myAxis;
	QC_LwoImageMap myImageMap;
	QC_LwoProcedural myProcedural;
	QC_LwoGradient myGradient;
	QC_LwoTextureMapping myMapping;
};

// A shading value with its envelope and the textures of its channel.
struct QC_LwoTextured
{
	f32 myValue;
	s32 myEnvelope;
	QC_LwoTexture* myTextures;
	s32 myTextureCount;
};

struct QC_LwoSurface
{
	QC_LwoSurface* myNext;
	QC_LwoSurface* myPrev;
	char* myName;
	char* mySourceName;
	f32 myColour[3];
	s32 myColourEnvelope;
	QC_LwoTexture* myColourTextures;
	s32 myColourTextureCount;
	QC_LwoTextured myLuminosity;
	QC_LwoTextured myDiffuse;
	QC_LwoTextured mySpecular;
	QC_LwoTextured myGlossiness;
	QC_LwoTextured myReflection;
	QC_LwoTextured myTransparency;
	QC_LwoTextured myTranslucency;
	QC_LwoTextured myRefractionIndex;
	QC_LwoTextured myBump;
	s32 myReflectionOptions;
	f32 myReflectionSeamAngle;
	s32 myReflectionImage;
	s32 myTransparencyOptions;
	s32 myTransparencyImage;
	f32 mySmoothingAngle; // radians
	s32 mySidedness;
	s32 myAlphaMode;
	f32 myAlphaValue;
	QC_LwoEnvelopedValue myColourHighlights;
	QC_LwoEnvelopedValue myColourFilter;
	QC_LwoEnvelopedValue myAdditiveTransparency;
	QC_LwoEnvelopedValue myDiffuseSharpness;
	QC_LwoEnvelopedValue myGlow;
	s32 myLineEnabled;
	s32 myLineFlags;
	QC_LwoEnvelopedValue myLineSize;
	s32 myShaderCount;
	QC_LwoPlugin* myShaders;
};

struct QC_LwoVMap
{
	QC_LwoVMap* myNext;
	QC_LwoVMap* myPrev;
	char* myName;
	u32 myType;
	s32 myDimension;
	s32 myPerPolygonFlag; // VMAD
	s32 myCount;
	s32* myPointIndices;
	s32* myPolygonIndices; // VMAD only
	f32* myValues; // myCount x myDimension
};

// One value of a vertex map at a point or polygon vertex.
struct QC_LwoVMapRef
{
	QC_LwoVMap* myVMap;
	s32 myIndex;
};

struct QC_LwoPoint
{
	f32 myPosition[3];
	s32 myPolygonCount;
	s32* myPolygons;
	s32 myVMapCount;
	QC_LwoVMapRef* myVMaps;
};

struct QC_LwoPolygonVertex
{
	s32 myPoint;
	f32 myNormal[3];
	s32 myVMapCount;
	QC_LwoVMapRef* myVMaps;
};

struct QC_LwoPolygon
{
	s32 mySurfaceTag; // the tag index read from PTAG SURF
	QC_LwoSurface* mySurface; // its surface, once the object is loaded
	s32 myPart; // tag index
	s32 mySmoothingGroup; // tag index
	s32 myFlags;
	u32 myType; // FACE, CURV, PTCH, MBAL, BONE, ...
	f32 myNormal[3];
	s32 myVertexCount;
	QC_LwoPolygonVertex* myVertices; // inside the layer's shared vertex array
};

struct QC_LwoPointList
{
	s32 myCount;
	s32 myOffset; // the count before the last PNTS chunk
	QC_LwoPoint* myPoints;
};

struct QC_LwoPolygonList
{
	s32 myCount;
	s32 myOffset; // the count before the last POLS chunk
	s32 myVertexCount;
	s32 myVertexOffset;
	QC_LwoPolygon* myPolygons;
	QC_LwoPolygonVertex* myVertices;
};

struct QC_LwoLayer
{
	QC_LwoLayer* myNext;
	QC_LwoLayer* myPrev;
	char* myName;
	s32 myNumber;
	s32 myParent;
	s32 myFlags;
	f32 myPivot[3];
	f32 myBoundingBox[6]; // min x, y, z, max x, y, z
	QC_LwoPointList myPoints;
	QC_LwoPolygonList myPolygons;
	s32 myVMapCount;
	QC_LwoVMap* myVMaps;
};

struct QC_LwoTagList
{
	s32 myCount;
	s32 myOffset; // the count before the last TAGS chunk
	char** myNames;
};

struct QC_LwoObject
{
	QC_LwoLayer* myLayers;
	QC_LwoEnvelope* myEnvelopes;
	QC_LwoClip* myClips;
	QC_LwoSurface* mySurfaces;
	QC_LwoTagList myTags;
	s32 myLayerCount;
	s32 myEnvelopeCount;
	s32 myClipCount;
	s32 mySurfaceCount;

	// Reads an LWO2 file; an "LWOB" file goes to QC_LwoLoadLwob.
	// The caller frees the result with Free.
	[[nodiscard]] static QC_LwoObject* Load(const char* aPath);
	// Frees every record of the object; null is accepted.
	static void Free(QC_LwoObject* anObject);

};

// Appends aNode (a record whose first two members are its next and previous
// links) to the end of the list *aList.
void QC_LwoListAppend(void** aList, void* aNode);
// Frees a surface and everything it owns.
void QC_LwoFreeSurface(QC_LwoSurface* aSurface);

// Reads a whole LightWave 5 "LWOB" file (one layer; PNTS, POLS, SRFS and
// SURF chunks, surfaces and textures converted to the LWO2 records) into a
// new object, or null as Load. The caller frees it with QC_LwoObject::Free.
[[nodiscard]] QC_LwoObject* QC_LwoLoadLwob(const char* aPath);

// Packed mesh vertices of the generated vertex shaders and the rule that puts
// meshes into shared buffer groups. Meshes do not keep a vertex buffer each:
// the shader puts them into buffer groups (QR_MeshBufferGroup of meshes: one
// vertex and one index buffer shared by many meshes of the same compiled
// program), and on the way in their vertices are packed into
// the layout the key's compression mode names:
//
// Normal mesh, mode 1 (32 bytes, 36 with a colour) | mode 2 (48 bytes)
//   0  position, 4 x s16: xyz x scale, scale      | 0  position, 3 floats
//   8  two float weights                          | 12 four float weights
//   16 two u16 bone indices x registers per bone  | 28 four u16 bone indices
//   20 normal bytes z, y, x as (n + 1) x 127.5,   | 36 normal bytes z, y, x,
//      then the colour's alpha (32-byte layout)   |    then the colour's alpha
//   24 colour (36-byte layout only)               |
//   24/28 texture set 0, 2 x s16 x 1024           | 40 texture set 0
//   28/32 texture set 1                           | 44 texture set 1
//
// The position scale is 200, or 1200 for small meshes (QR_VSKEY_FINE_POSITIONS).
// Weights are the stored ones plus the implied last one (one minus their sum),
// padded with zeros and divided by their sum. A missing normal is (0, 0, 1), a
// missing colour white, a missing texture set (0, 0). Pure functions; the
// shaders call them under the device lock.
#pragma once

#include "QC_Types.h"
#include "QR_VertexShaderKey.h"

// Bytes a normal-mesh group may hold: a group fits a mesh while its vertex
// bytes stay below this.
constexpr s32 QR_NORMALMESH_GROUP_BYTES = 1048000;
// The same for the normal-map shader.
constexpr s32 QR_NORMALMAP_GROUP_BYTES = 1572000;
// Whether a mesh fits a group: the group is empty, or its meshes use the
// mesh's compiled entry and the group's vertex bytes and vertices stay below
// the limits with the mesh's.
bool QR_MeshFitsGroup(s32 aGroupMeshCount, bool aSameEntryFlag, s32 aGroupBytes, s32 aGroupVertices, s32 aMeshBytes,
	s32 aMeshVertices, s32 aByteLimit);
// Vertices one group may hold: its 16-bit indices stay below 0xFFFF, the
// value index buffers reserve for restarting strips.
constexpr s32 QR_GROUP_MAX_VERTICES = 65535;

// True when the packed layout of the normal mesh carries the vertex colour:
// the format has one and the key has wind or diffuse mode 3.
bool QR_HasPackedColor(const QR_VertexShaderKey& aKey, u32 aMeshFormat);
// Packed bytes of one normal-mesh vertex: the mesh format's size when
// uncompressed or in mode 0, 36 or 32 in mode 1, 48 in mode 2.
s32 QR_GetPackedVertexSize(const QR_VertexShaderKey& aKey, u32 aMeshFormat);

// Packs aCount vertices of format aMeshFormat (the mesh's own vertex data)
// into anOut, QR_GetPackedVertexSize bytes each. aRegistersPerBone
// multiplies the bone indices (3, or 4 with a bone colour); aUByte4Flag tells
// that the device takes four unsigned bytes per element (uncompressed keys:
// four byte indices and three weights instead of two). Cannot fail.
void QR_PackNormalMeshVertices(const QR_VertexShaderKey& aKey, u32 aMeshFormat, const u8* aVertices, s32 aCount,
	s32 aRegistersPerBone, bool aUByte4Flag, u8* anOut);

// Normal map: true when the packed layout carries the vertex colour: the
// format has one and the key has wind, diffuse mode 3 or an output of
// vertexColor on oT0 .. oT7.
bool QR_HasNormalmapPackedColor(const QR_VertexShaderKey& aKey, u32 aMeshFormat);
// Packed bytes of one normal-map vertex: the mesh format's size when
// uncompressed, 32 in mode 0, 36 or 32 in mode 1, 64 in mode 2.
s32 QR_GetNormalmapPackedVertexSize(const QR_VertexShaderKey& aKey, u32 aMeshFormat);
// Packs aCount vertices into the normal-map layout:
//
//   field          mode 0 | mode 1 without / with colour | mode 2
//   position       0 f32  | 0 (4 x s16, as above)        | 0 f32
//   weights        -      | 8 (2 x u16 x 1024)           | 12 (4 x f32)
//   bone indices   -      | 12 (2 x u16)                 | 28 (4 x u16)
//   normal         12     | 16                           | 36
//   colour         16     | - / 20                       | 40
//   tangent        20     | 20 / 24                      | 44
//   texture set 0  24     | 24 / 28                      | 48
//   texture set 1  28     | 28 / 32                      | 52
//
// Normal bytes are x, y, z as (n x 0.5 + 0.5) x 255 and 255; the tangent is
// the format's second colour word unchanged; texture sets are 2 x s16 x 1024.
// Bone indices are multiplied by aRegistersPerBone unless aBoneNumbersFlag
// (the HLSL programs index an array of bone matrices). Uncompressed keys copy
// the vertex and adjust only weights and indices, as for the normal mesh.
void QR_PackNormalmapVertices(const QR_VertexShaderKey& aKey, u32 aMeshFormat, const u8* aVertices, s32 aCount,
	s32 aRegistersPerBone, bool aBoneNumbersFlag, bool aUByte4Flag, u8* anOut);

// A word for everything the packing reads besides the vertices: the packed
// vertex size (which tells whether the colour is kept), the compression mode,
// the uncompressed and fine-position flags, the bone-index multiplier and the
// device's four-byte form. Two packings with the same word lay vertices out
// alike; never 0.
u32 QR_GetPackedLayoutWord(const QR_VertexShaderKey& aKey, s32 aPackedVertexSize, s32 aBoneIndexScale,
	bool aUByte4Flag);

// The position of vertex anIndex of packed data (aPackedVertexSize bytes a
// vertex): the first three floats, or in mode 1 (not uncompressed) the three
// 16-bit values divided by the scale.
void QR_GetPackedVertexPosition(const QR_VertexShaderKey& aKey, const u8* aPackedVertices, s32 aPackedVertexSize,
	s32 anIndex, f32 aPositionOut[3]);

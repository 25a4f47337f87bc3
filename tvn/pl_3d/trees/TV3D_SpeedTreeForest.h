// TV3D_SpeedTreeForest: one entry of the map's tree file: its tree types,
// each loaded once from its model file (the type's own tree) with an
// instance at each of the type's instance places. The forest owns every
// tree, one state word and two colour words per tree.
//
// Tree list layout: for each type in file order, its own tree, then its
// instances in the order of myInstancePositions. Every kind and place of the
// file keeps its slot, so that tree indices are the game's (the
// "SpeedTreeStateChange" records name a forest and a tree index): a type
// whose model fails leaves null trees in all its slots, a failed instance a
// null tree in its own.
//
// Map headings are degrees; seeds restart the trees' own random sequence
// (TV3D_SpeedTree), never the match's.
//
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class Ice;
class TV3D_SpeedTreeObject;

class TV3D_SpeedTreeForest
{
public:
	TV3D_SpeedTreeForest();
	// Deletes the trees from the last to the first and unmounts the
	// forest's archive.
	~TV3D_SpeedTreeForest();
	TV3D_SpeedTreeForest(const TV3D_SpeedTreeForest&) = delete;
	TV3D_SpeedTreeForest& operator=(const TV3D_SpeedTreeForest&) = delete;

	// Loads the whole forest from its data node; true when at least one
	// type loaded.
	bool Load(const char* aCompositeShadowMap, const Ice* aForestData, const char* aCompositeMap);
	bool CreateForest(const Ice* aForestData);
	// Every tree's near and far distances (TV3D_SpeedTreeObject::SetLodDistances).
	void ApplyLodDistances();

	// The frame's walk over the trees: LOD, view test, deformation, wind
	// and the state word of each (the secondary view only sets colour B's
	// alpha).
	void UpdateVisibility();
	// The forest's tree passes in the manager's render mode.
	void RenderPasses();

	// State word bits.
	enum : u32
	{
		STATE_DRAWN = 0x1,
		STATE_IN_VIEW = 0x2,
		STATE_NEAR = 0x4,
		STATE_FADED = 0x8,
		STATE_INSTANCE = 0x10,
		STATE_FALLEN = 0x20,
		STATE_LEAFLESS = 0x40,
	};

	// Appends a tree (or a null slot) with its state and colour words.
	bool AddTree(TV3D_SpeedTreeObject* aTree);
	s32 GetTreeCount() const { return myTrees.Count(); }
	TV3D_SpeedTreeObject* GetTree(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < myTrees.Count() ? myTrees[anIndex] : nullptr;
	}

	QC_Str<char> myName;
	// myPackedFiles: an archive of the forest's files, mounted before the
	// disk while the forest lives (empty: none).
	QC_Str<char> myPackedFiles;
	QC_Str<char> myTextureNames[3];
	// The root stubs a fallen tree leaves, standing and burnt (precached
	// with the damaged trees' models).
	QC_Str<char> myRootStubModels[2];
	QC_GrowingArray<TV3D_SpeedTreeObject*> myTrees;
	QC_GrowingArray<u32> myTreeStates;
	QC_GrowingArray<u32> myTreeColorsA;
	QC_GrowingArray<u32> myTreeColorsB;
};

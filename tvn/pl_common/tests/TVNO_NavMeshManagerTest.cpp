#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNO_Edge.h"
#include "TVNO_EdgePolygon.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_GeometryPool.h"
#include "TVNO_Hull.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_NavMeshTemplate.h"
#include "TVNO_PolygonSearch.h"
#include "TVNO_QuadTree.h"
#include "TVNO_Triangle_Container.h"
#include "TVNO_TriangleMesh.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	std::string MapFolder(const char* aName) { return std::string(TVN_NAV_FIXTURES) + "/maps/" + aName + "/"; }
	std::string HarborFolder() { return std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/"; }

	// World position of the centre of ground cell (i, j).
	QC_Vector3f CellCentre(s32 anI, s32 aJ, float aY = 0.0f) { return QC_Vector3f(anI * 3.0f + 1.5f, aY, aJ * 3.0f + 1.5f); }

	TVNO_Hull Rectangle(float aX0, float aZ0, float aX1, float aZ1)
	{
		TVNO_Hull hull;
		hull.AddPoint(QC_Vector2f(aX0, aZ0));
		hull.AddPoint(QC_Vector2f(aX1, aZ0));
		hull.AddPoint(QC_Vector2f(aX1, aZ1));
		hull.AddPoint(QC_Vector2f(aX0, aZ1));
		return hull;
	}

	QC_Vector2f CentreOf(TVNO_EdgeTriangle* aCell)
	{
		QC_Vector2f centre;
		aCell->GetCenter(centre);
		return centre;
	}

	// Everything a mesh holds, one line per edge, cell, list and quad-tree
	// node, items named by their index in the mesh's lists and floats written
	// exactly: two meshes with the same lines answer and change alike. The
	// cost a path search leaves in a cell it reached is written only with
	// aSearchCostFlag: a search reads only the costs of cells it reached
	// itself, so the costs earlier searches left change no answer.
	class MeshDescription
	{
	public:
		explicit MeshDescription(const TVNO_Triangle_Container& aMesh, bool aSearchCostFlag = true)
		{
			const TVNO_Edge_Container& edges = *aMesh.myEdgeContainer;
			for (s32 i = 0; i < edges.myAllEdges.Count(); ++i)
				myEdges[edges.myAllEdges[i]] = i;
			for (s32 i = 0; i < aMesh.myPolygons.Count(); ++i)
				myCells[aMesh.myPolygons[i]] = i;
			PrivNumber(*edges.myQuadTree);
			PrivNumber(*aMesh.myQuadTree);
			for (s32 i = 0; i < edges.myAllEdges.Count(); ++i)
			{
				const TVNO_Edge* edge = edges.myAllEdges[i];
				PrivLine() << "edge " << i << ": " << edge->myPoint0.x << ' ' << edge->myPoint0.y << ' ' << edge->myPoint1.x << ' ' << edge->myPoint1.y
						   << ' ' << edge->myDirection.x << ' ' << edge->myDirection.y << " cells " << PrivCell(edge->myPolygonA) << ' '
						   << PrivCell(edge->myPolygonB) << " cut " << int(edge->myIsBeingCut) << int(edge->myWasCut) << " node "
						   << PrivNode(edge->myQuadTreeNode) << " in container " << (edge->myContainer == &edges);
			}
			for (s32 i = 0; i < aMesh.myPolygons.Count(); ++i)
			{
				TVNO_EdgeTriangle* cell = aMesh.myPolygons[i];
				std::ostringstream& line = PrivLine();
				line << "cell " << i << (dynamic_cast<TVNO_EdgePolygon*>(cell) ? " polygon" : " triangle") << " edges";
				for (s32 k = 0; k < cell->GetEdgeCount(); ++k)
					line << ' ' << PrivEdge(cell->GetEdge(k));
				line << " centre " << cell->myCenter.x << ' ' << cell->myCenter.y << " radius " << cell->myRadius << " flags "
					 << int(cell->mySearchFlags) << int(cell->myIsBeingCut) << int(cell->myIsActive) << " cost " << (aSearchCostFlag ? cell->mySearchCost : 0.0f)
					 << " parent " << PrivCell(cell->mySearchParent) << " node " << PrivNode(cell->myQuadTreeNode) << " in container "
					 << (cell->myContainer == &aMesh);
				if (TVNO_EdgePolygon* polygon = dynamic_cast<TVNO_EdgePolygon*>(cell))
					line << " cut " << int(polygon->myCutEntered) << int(polygon->myCutAtVertex) << ' ' << polygon->myCutEntryPoint.x << ' '
						 << polygon->myCutEntryPoint.y << ' ' << polygon->myCutLineDirection.x << ' ' << polygon->myCutLineDirection.y;
			}
			PrivList("new edges", edges.myNewEdges);
			PrivList("orphan edges", edges.myOrphanEdges);
			PrivList("changed cells", aMesh.myChangedPolygons);
			PrivList("step cells", aMesh.myStepPolygons);
			PrivList("cut cells", aMesh.myCutPolygons);
			PrivList("deactivated cells", aMesh.myDeactivatedPolygons);
			PrivTree(*edges.myQuadTree);
			PrivTree(*aMesh.myQuadTree);
			PrivLine() << "loading " << int(aMesh.myIsLoading) << " destroying " << int(aMesh.myIsDestroying) << int(edges.myIsDestroying);
		}

		std::vector<std::string> myLines;

	private:
		std::ostringstream& PrivLine()
		{
			PrivFlush();
			myLine.str("");
			myLine << std::hexfloat;
			myOpenFlag = true;
			return myLine;
		}
		void PrivFlush()
		{
			if (myOpenFlag)
				myLines.push_back(myLine.str());
			myOpenFlag = false;
		}
		template <typename Node>
		void PrivNumber(const Node& aNode)
		{
			const s32 number = s32(myNodes.size());
			myNodes[&aNode] = number;
			for (s32 i = 0; i < 4 && !aNode.IsLeaf(); ++i)
				PrivNumber(*aNode.GetChild(i));
		}
		template <typename Node>
		void PrivTree(const Node& aNode)
		{
			std::ostringstream& line = PrivLine();
			line << "node " << PrivNode(&aNode) << ": " << aNode.GetMin().x << ' ' << aNode.GetMin().y << ' ' << aNode.GetMax().x << ' '
				 << aNode.GetMax().y << ' ' << aNode.GetCenter().x << ' ' << aNode.GetCenter().y << " threshold " << aNode.GetSplitThreshold()
				 << " leaf " << aNode.IsLeaf() << " items";
			for (s32 i = 0; i < aNode.GetItems().Count(); ++i)
				line << ' ' << PrivItem(aNode.GetItems()[i]);
			for (s32 i = 0; i < 4 && !aNode.IsLeaf(); ++i)
				PrivTree(*aNode.GetChild(i));
			PrivFlush();
		}
		template <typename Item>
		void PrivList(const char* aName, const QC_GrowingArray<Item*>& aList)
		{
			std::ostringstream& line = PrivLine();
			line << aName;
			for (s32 i = 0; i < aList.Count(); ++i)
				line << ' ' << PrivItem(aList[i]);
		}
		std::string PrivItem(const TVNO_Edge* anEdge) { return "e" + std::to_string(PrivEdge(anEdge)); }
		std::string PrivItem(const TVNO_EdgeTriangle* aCell) { return "c" + std::to_string(PrivCell(aCell)); }
		// -1 for null, -2 for one that is not the mesh's.
		template <typename Key>
		static s32 PrivIndex(const std::unordered_map<const Key*, s32>& anIndexes, const Key* aKey)
		{
			if (!aKey)
				return -1;
			const auto found = anIndexes.find(aKey);
			return found == anIndexes.end() ? -2 : found->second;
		}
		s32 PrivEdge(const TVNO_Edge* anEdge) const { return PrivIndex(myEdges, anEdge); }
		s32 PrivCell(const TVNO_EdgeTriangle* aCell) const { return PrivIndex(myCells, aCell); }
		s32 PrivNode(const void* aNode) const { return PrivIndex(myNodes, aNode); }

		std::unordered_map<const TVNO_Edge*, s32> myEdges;
		std::unordered_map<const TVNO_EdgeTriangle*, s32> myCells;
		std::unordered_map<const void*, s32> myNodes;
		std::ostringstream myLine;
		bool myOpenFlag = false;
	};

	// Both meshes of one layer whole, the sizes of every layer's, the ground
	// grid and the tree height (the whole of a map's five layers is too much
	// text for a quick test).
	std::vector<std::string> Describe(const TVNO_NavMeshManager& aManager, s32 aLayer, bool aSearchCostFlag = true)
	{
		std::vector<std::string> lines;
		for (s32 layer = 0; layer < aManager.GetLayerCount(); ++layer)
		{
			for (const TVNO_Triangle_Container* mesh : {aManager.GetFreeMesh(layer), aManager.GetBlockingMesh(layer)})
			{
				lines.push_back("layer " + std::to_string(layer) + (mesh == aManager.GetFreeMesh(layer) ? " free: " : " blocking: ") +
					std::to_string(mesh->myPolygons.Count()) + " cells, " + std::to_string(mesh->myEdgeContainer->myAllEdges.Count()) + " edges");
				if (layer != aLayer)
					continue;
				const std::vector<std::string> meshLines = MeshDescription(*mesh, aSearchCostFlag).myLines;
				lines.insert(lines.end(), meshLines.begin(), meshLines.end());
			}
		}
		std::string ground(reinterpret_cast<const char*>(aManager.GetGroundGrid()), size_t(TVNO_NavMeshManager::ourGridSide) * TVNO_NavMeshManager::ourGridSide);
		lines.push_back("ground " + std::to_string(std::hash<std::string>()(ground)) + " tree height " + std::to_string(aManager.GetTreeLOSHeight()));
		return lines;
	}

	// Empty when the descriptions are equal, else the first line that differs.
	std::string FirstDifference(const std::vector<std::string>& anExpected, const std::vector<std::string>& anActual)
	{
		for (size_t i = 0; i < anExpected.size() && i < anActual.size(); ++i)
		{
			if (anExpected[i] != anActual[i])
				return "line " + std::to_string(i) + ": expected '" + anExpected[i] + "', got '" + anActual[i] + "'";
		}
		if (anExpected.size() != anActual.size())
			return std::to_string(anExpected.size()) + " lines expected, " + std::to_string(anActual.size()) + " got";
		return "";
	}

	class TVNO_NavMeshManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_NE(TVNO_PolygonSearch::Create(), nullptr);
		}
		void TearDown() override
		{
			TVNO_NavMeshManager::Destroy();
			if (TVNO_PolygonSearch* search = TVNO_PolygonSearch::GetInstance())
				search->Release();
			QC_ImageFactory::Destroy();
		}

		TVNO_NavMeshManager* Load(const std::string& aFolder)
		{
			TVNO_NavMeshManager* manager = TVNO_NavMeshManager::Create(aFolder.c_str());
			EXPECT_NE(manager, nullptr) << aFolder;
			return manager;
		}
	};
}

TEST_F(TVNO_NavMeshManagerTest, LevelsRunWhileFreeMeshesExistAndAMissingBlockingMeshIsEmpty)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("xyz"));
	ASSERT_NE(manager, nullptr);
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), manager);
	ASSERT_EQ(manager->GetLayerCount(), 2);
	EXPECT_EQ(manager->GetFreeMesh(0)->myPolygons.Count(), 16);
	EXPECT_EQ(manager->GetBlockingMesh(0)->myPolygons.Count(), 2);
	EXPECT_EQ(manager->GetFreeMesh(1)->myPolygons.Count(), 2);
	EXPECT_EQ(manager->GetBlockingMesh(1)->myPolygons.Count(), 0);
	EXPECT_EQ(manager->GetBlockingEdges(1)->myAllEdges.Count(), 0);
}

TEST_F(TVNO_NavMeshManagerTest, TheMapNameIsTheFolderNameWhateverThePathBeforeIt)
{
	// An absolute folder, a relative one and one with a doubled separator.
	for (const std::string& folder : {MapFolder("xyz"), std::string(TVN_NAV_FIXTURES) + "/maps/./xyz//"})
	{
		TVNO_NavMeshManager* manager = Load(folder);
		ASSERT_NE(manager, nullptr);
		EXPECT_EQ(manager->GetLayerCount(), 2) << folder;
	}
}

TEST_F(TVNO_NavMeshManagerTest, OperationsOnAMissingLayerLogAndAnswerNothingThere)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("xyz"));
	ASSERT_NE(manager, nullptr);
	LogCapture log;
	const QC_Vector3f a(5, 0, 5), b(35, 0, 35);
	for (s32 layer : {-1, 2, 99})
	{
		EXPECT_EQ(manager->FindPath(a, b, layer), nullptr);
		EXPECT_TRUE(manager->IsPositionFree(a, layer));
		EXPECT_FALSE(manager->CrossesBlockingEdge(a, b, layer));
		EXPECT_FALSE(manager->Cut(Rectangle(1, 1, 4, 4), layer));
		EXPECT_FALSE(manager->AddHull(Rectangle(1, 1, 4, 4), layer));
		manager->DeactivatePolygonsInRadius(layer, 10.0f, a);
	}
	EXPECT_EQ(log.CountContaining("does not exist (the map has 2)"), 18) << log.Joined();
}

TEST_F(TVNO_NavMeshManagerTest, ADamagedPathFileFailsTheLoadAndLeavesNoManager)
{
	LogCapture log;
	// Made on the spot from a damaged fixture: a map folder whose level 1 is refused.
	std::string folder = std::string(TVN_BINARY_DIR) + "/testtmp/navdamaged/maps/bad/";
	std::error_code ignored;
	std::filesystem::create_directories(folder, ignored);
	std::filesystem::copy_file(std::string(TVN_NAV_FIXTURES) + "/index_equal_to_edge_count.p3f", folder + "bad_path1.p3f",
		std::filesystem::copy_options::overwrite_existing, ignored);
	EXPECT_EQ(TVNO_NavMeshManager::Create(folder.c_str()), nullptr);
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), nullptr);
	EXPECT_EQ(log.CountContaining("an index must be below 7"), 1) << log.Joined();
	EXPECT_EQ(log.CountContaining("bad_path1.p3f refused"), 1) << log.Joined();
}

TEST_F(TVNO_NavMeshManagerTest, AForestImageOfAnotherSizeOrFormatGivesTheEmptyGrid)
{
	const struct
	{
		const char* myMap;
		bool myForestFlag;
		s32 myErrors;
	} cases[] = {{"strip", true, 0}, {"small", false, 1}, {"rgb", false, 1}, {"xyz", false, 0}};
	for (const auto& c : cases)
	{
		LogCapture log;
		TVNO_NavMeshManager* manager = Load(MapFolder(c.myMap));
		ASSERT_NE(manager, nullptr);
		EXPECT_EQ(manager->IsForest(CellCentre(105, 10)), c.myForestFlag) << c.myMap;
		EXPECT_EQ(log.CountContaining("it must be 512 x 512 at 1"), c.myErrors) << c.myMap << ": " << log.Joined();
	}
}

TEST_F(TVNO_NavMeshManagerTest, GroundCellsOfRowAndColumnZeroReadAsZeroButIsForestReadsThem)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("strip"));
	ASSERT_NE(manager, nullptr);
	EXPECT_EQ(manager->GetGroundCell(105, 0), 0);
	EXPECT_EQ(manager->GetGroundCell(105, 1), 200);
	EXPECT_EQ(manager->GetGroundCell(512, 5), 0);
	EXPECT_TRUE(manager->IsForest(CellCentre(105, 0)));
	EXPECT_FALSE(manager->IsForest(QC_Vector3f(-1000, 0, 10)));
}

TEST_F(TVNO_NavMeshManagerTest, ForestDistanceLooksOnlyAtDiagonalOffsets)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("strip"));
	ASSERT_NE(manager, nullptr);
	const struct
	{
		s32 myI, myJ;
		s32 myDistance;
	} cases[] = {
		{105, 20, 0},       // in the strip
		{98, 20, 3},        // two columns beside it: offset (2, 1)
		{96, 20, 3},        // four columns away: offset (4, 1), 3 * min(4, 1)
		{50, 50, INT_MAX},  // the single tree straight beside in the same row is not examined
		{51, 51, 3},        // diagonal to that tree
		{-5, 20, 0},        // outside the grid
	};
	for (const auto& c : cases)
		EXPECT_EQ(manager->GetForestDistance(CellCentre(c.myI, c.myJ)), c.myDistance) << c.myI << ", " << c.myJ;
}

TEST_F(TVNO_NavMeshManagerTest, ASightLineBelowTheTreeTopsIsBlockedOnlyWhenItComesOutOfTheForest)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("strip"));
	ASSERT_NE(manager, nullptr);
	manager->SetTreeLOSHeight(20.0f);
	const struct
	{
		QC_Vector3f myFrom, myTo;
		bool myClearFlag;
	} cases[] = {
		{CellCentre(90, 200, 5), CellCentre(120, 200, 5), false},   // through the strip, low
		{CellCentre(90, 200, 5), CellCentre(105, 210, 5), true},    // ending inside the strip
		{CellCentre(90, 200, 50), CellCentre(120, 200, 50), true},  // high above the trees
		{CellCentre(120, 230, 5), CellCentre(90, 200, 5), false},   // the other way, diagonally
		{CellCentre(10, 10, 5), CellCentre(60, 40, 5), true},       // open ground only
	};
	for (const auto& c : cases)
		EXPECT_EQ(manager->IsLineOfSightClear(c.myFrom, c.myTo), c.myClearFlag) << c.myFrom.x << " -> " << c.myTo.x;
}

TEST_F(TVNO_NavMeshManagerTest, ClearGroundQuadSetsTheCellsOfBothTrianglesAndNothingBeyondTheirRows)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("strip"));
	ASSERT_NE(manager, nullptr);
	manager->ClearGroundQuad(CellCentre(100, 300), CellCentre(104, 300), CellCentre(104, 303), CellCentre(100, 303));
	// The rows are filled between the triangles' sides as they step row by
	// row: the first two rows are whole, the corners are in, and nothing
	// outside the quad's rows or more than one column beside it changes.
	for (s32 i = 100; i <= 104; ++i)
	{
		EXPECT_EQ(manager->GetGroundCell(i, 300), 126) << i;
		EXPECT_EQ(manager->GetGroundCell(i, 301), 126) << i;
	}
	EXPECT_EQ(manager->GetGroundCell(100, 303), 126);
	EXPECT_EQ(manager->GetGroundCell(104, 303), 126);
	for (s32 j = 297; j <= 306; ++j)
		for (s32 i = 95; i <= 112; ++i)
		{
			if (j >= 300 && j <= 303 && i >= 99 && i <= 105)
				continue;
			EXPECT_EQ(manager->GetGroundCell(i, j), i >= 100 && i <= 109 ? 200 : 0) << i << ", " << j;
		}
	// Corners outside the grid are cut off, not written.
	manager->ClearGroundQuad(QC_Vector3f(-30, 0, -30), QC_Vector3f(20, 0, -30), QC_Vector3f(20, 0, 20), QC_Vector3f(-30, 0, 20));
	EXPECT_EQ(manager->GetGroundGrid()[0], 126);
}

TEST_F(TVNO_NavMeshManagerTest, BurningOpensAPatchOfThreeByThreeAndOnlyMarksSmallerOnes)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("burn"));
	ASSERT_NE(manager, nullptr);
	ASSERT_EQ(manager->GetLayerCount(), 3);
	const struct
	{
		s32 myI0, myJ0, myI1, myJ1;
		u8 myValue;
		bool myOpenedFlag;
	} cases[] = {
		{100, 100, 102, 102, 126, true},
		{200, 200, 201, 201, 127, false},
		{300, 300, 304, 300, 127, false},
	};
	for (const auto& c : cases)
	{
		QC_Vector3f centre((c.myI0 + c.myI1 + 1) * 1.5f, 0, (c.myJ0 + c.myJ1 + 1) * 1.5f);
		manager->BurnArea(centre, 8.0f);
		for (s32 j = c.myJ0; j <= c.myJ1; ++j)
			for (s32 i = c.myI0; i <= c.myI1; ++i)
				EXPECT_EQ(manager->GetGroundCell(i, j), c.myValue) << i << ", " << j;
		EXPECT_EQ(manager->GetGroundCell(c.myI0 - 1, c.myJ0), 0);
		const QC_Vector2f point(centre.x, centre.z);
		for (s32 layer = 0; layer < 3; ++layer)
		{
			TVNO_EdgeTriangle* cell = manager->GetFreeMesh(layer)->FindPolygonAt(point);
			ASSERT_NE(cell, nullptr) << layer;
			// A cell of its own for the opened patch on layers 1 and 2; the mesh's
			// 48-unit square elsewhere.
			bool ownCellFlag = c.myOpenedFlag && layer > 0;
			EXPECT_EQ(cell->myRadius < 10.0f, ownCellFlag) << "layer " << layer << " at " << point.x;
			if (ownCellFlag)
			{
				EXPECT_FLOAT_EQ(CentreOf(cell).x, point.x);
				EXPECT_FLOAT_EQ(CentreOf(cell).y, point.y);
			}
		}
	}
}

TEST_F(TVNO_NavMeshManagerTest, HarborPathsGoAroundTheWaterInClearStepsAndStraightWhenNothingIsInTheWay)
{
	TVNO_NavMeshManager* manager = Load(HarborFolder());
	ASSERT_NE(manager, nullptr);
	ASSERT_EQ(manager->GetLayerCount(), 5);
	const QC_Vector3f west(150, 0, 1200), east(600, 0, 1200);
	EXPECT_FALSE(manager->IsPositionFree(QC_Vector3f(360, 0, 1200), 0)) << "the lake";
	EXPECT_TRUE(manager->IsPositionFree(QC_Vector3f(360, 0, 1200), 2)) << "amphibious";
	EXPECT_FALSE(manager->IsPositionFree(QC_Vector3f(415.5f, 0, 1201.5f), 2)) << "the pier";

	std::unique_ptr<TVNAI_Path> around(manager->FindPath(west, east, 0));
	ASSERT_NE(around, nullptr);
	ASSERT_GT(around->GetWaypointCount(), 2);
	EXPECT_EQ(around->GetWaypoint(0), QC_Vector2f(west.x, west.z));
	for (s32 i = 0; i + 1 < around->GetWaypointCount(); ++i)
	{
		const QC_Vector2f& a = around->GetWaypoint(i);
		const QC_Vector2f& b = around->GetWaypoint(i + 1);
		EXPECT_TRUE(manager->IsSegmentClear(QC_Vector3f(a.x, 0, a.y), QC_Vector3f(b.x, 0, b.y), 0)) << "step " << i;
	}
	const QC_Vector2f& last = around->GetWaypoint(around->GetWaypointCount() - 1);
	EXPECT_LT((last - QC_Vector2f(east.x, east.z)).Length(), 12.0f) << "ends at the centre of the goal's cell";

	std::unique_ptr<TVNAI_Path> straight(manager->FindPath(QC_Vector3f(100, 0, 100), QC_Vector3f(500, 0, 130), 0));
	ASSERT_NE(straight, nullptr);
	EXPECT_EQ(straight->GetWaypointCount(), 2);

	manager->SetPlayableCells(0, 0, 100, 100);
	EXPECT_EQ(manager->FindPath(west, east, 0), nullptr) << "start outside the playable rectangle";
}

TEST_F(TVNO_NavMeshManagerTest, ACutHullBlocksItsAreaAndAnAddedOneOpensItAgain)
{
	TVNO_NavMeshManager* manager = Load(HarborFolder());
	ASSERT_NE(manager, nullptr);
	const s32 layer = 1;
	TVNO_Triangle_Container* free = manager->GetFreeMesh(layer);
	// A building across several grid squares, its corners off the grid lines.
	TVNO_Hull hull = Rectangle(205, 305, 250, 331);
	// Off the grid's lines: a cell's crossing count is fooled by a vertex
	// straight above the point.
	const QC_Vector3f inside(222, 0, 318), south(222, 0, 280), north(222, 0, 360);
	ASSERT_TRUE(manager->IsPositionFree(inside, layer));
	ASSERT_TRUE(manager->IsSegmentClear(south, north, layer));
	const s32 edgesBefore = TVNO_GeometryPool::GetEdgePool().GetInUseCount();

	ASSERT_TRUE(manager->Cut(hull, layer));
	EXPECT_FALSE(manager->IsPositionFree(inside, layer));
	EXPECT_FALSE(manager->IsSegmentClear(south, north, layer));
	EXPECT_EQ(free->FindPolygonAt(QC_Vector2f(inside.x, inside.z)), nullptr);
	for (s32 i = 0; i < free->myPolygons.Count(); ++i)
		EXPECT_FALSE(hull.ContainsPointRobust(CentreOf(free->myPolygons[i]))) << "free cell " << i;
	std::unique_ptr<TVNAI_Path> around(manager->FindPath(south, north, layer));
	ASSERT_NE(around, nullptr);
	EXPECT_GT(around->GetWaypointCount(), 2);
	for (s32 i = 0; i < around->GetWaypointCount(); ++i)
		EXPECT_FALSE(hull.ContainsPointRobust(around->GetWaypoint(i))) << "way point " << i;
	EXPECT_GT(TVNO_GeometryPool::GetEdgePool().GetInUseCount(), edgesBefore);

	ASSERT_TRUE(manager->AddHull(hull, layer));
	TVNO_EdgeTriangle* added = free->FindPolygonAt(QC_Vector2f(inside.x, inside.z));
	ASSERT_NE(added, nullptr);
	EXPECT_TRUE(manager->IsPositionFree(inside, layer));
	for (s32 i = 0; i < added->myEdges.Count(); ++i)
		EXPECT_TRUE(added->myEdges[i]->IsConsistent());
}

TEST_F(TVNO_NavMeshManagerTest, AHullWithMoreOutlineEdgesThanACellHoldsIsRefusedBeforeTheMeshesChange)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("xyz"));
	ASSERT_NE(manager, nullptr);
	const s32 free = manager->GetFreeMesh(0)->myPolygons.Count();
	const s32 blocking = manager->GetBlockingMesh(0)->myPolygons.Count();
	const s32 edges = TVNO_GeometryPool::GetEdgePool().GetInUseCount();
	for (s32 corners : {501, 1100})
	{
		TVNO_Hull circle;
		for (s32 i = 0; i < corners; ++i)
		{
			const float angle = 6.2831853f * float(i) / float(corners);
			circle.AddPoint(QC_Vector2f(20.0f + 8.0f * std::cos(angle), 25.0f + 8.0f * std::sin(angle)));
		}
		LogCapture log;
		EXPECT_FALSE(manager->AddHull(circle, 0)) << corners;
		EXPECT_EQ(log.CountContaining("more edges than one cell holds"), 1) << log.Joined();
		EXPECT_EQ(manager->GetFreeMesh(0)->myPolygons.Count(), free);
		EXPECT_EQ(manager->GetBlockingMesh(0)->myPolygons.Count(), blocking);
		EXPECT_EQ(TVNO_GeometryPool::GetEdgePool().GetInUseCount(), edges);
	}
}

// A match built again and again on one map copies a mesh loaded once instead
// of loading it each time: the copy must be what a load gives, change as a
// loaded mesh changes (cuts, added hulls, deactivated cells, path searches,
// cleared ground) and share nothing with the template, which stays as
// loaded and may go first.
TEST_F(TVNO_NavMeshManagerTest, AManagerMadeFromATemplateIsWhatALoadGivesAndChangesAsALoadedOneDoesWithoutTouchingTheTemplate)
{
	std::unique_ptr<TVNO_NavMeshTemplate> harbor = TVNO_NavMeshTemplate::Load(HarborFolder().c_str());
	ASSERT_NE(harbor, nullptr);
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), nullptr) << "the template's manager is not current";

	const s32 layer = 1;
	const TVNO_Hull cut = Rectangle(205, 305, 250, 331);
	const TVNO_Hull added = Rectangle(212, 312, 230, 325);
	const QC_Vector3f south(222, 0, 280), north(222, 0, 360);
	// The changes a match makes, the same on each manager.
	const auto change = [&](TVNO_NavMeshManager& aManager) {
		std::unique_ptr<TVNAI_Path> before(aManager.FindPath(south, north, layer));
		EXPECT_NE(before, nullptr);
		EXPECT_TRUE(aManager.Cut(cut, layer));
		EXPECT_TRUE(aManager.AddHull(added, layer));
		std::unique_ptr<TVNAI_Path> after(aManager.FindPath(south, north, layer));
		EXPECT_NE(after, nullptr);
		aManager.DeactivatePolygonsInRadius(layer, 30.0f, QC_Vector3f(300, 0, 300));
		aManager.ClearGroundQuad(CellCentre(10, 10), CellCentre(20, 10), CellCentre(20, 20), CellCentre(10, 20));
	};

	TVNO_NavMeshManager* loaded = Load(HarborFolder());
	ASSERT_NE(loaded, nullptr);
	const std::vector<std::string> asLoaded = Describe(*loaded, layer);
	ASSERT_GT(asLoaded.size(), 1000u);
	change(*loaded);
	const std::vector<std::string> loadedAndChanged = Describe(*loaded, layer);
	EXPECT_NE(FirstDifference(asLoaded, loadedAndChanged), "") << "the changes show";

	TVNO_NavMeshManager* copy = harbor->CreateManager();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), copy);
	EXPECT_EQ(FirstDifference(asLoaded, Describe(*copy, layer)), "");
	change(*copy);
	EXPECT_EQ(FirstDifference(loadedAndChanged, Describe(*copy, layer)), "");

	copy = harbor->CreateManager();
	ASSERT_NE(copy, nullptr);
	harbor.reset();
	EXPECT_EQ(FirstDifference(asLoaded, Describe(*copy, layer)), "") << "the template is as loaded";
	change(*copy);
	EXPECT_EQ(FirstDifference(loadedAndChanged, Describe(*copy, layer)), "");
}

// A match torn down and built again (a load into a new game) hands its mesh
// back: one that nothing changed is current again at the next copy, without
// copying; one that any change touched is copied anew for a next match that
// does not make that change again; a manager the template did not make goes.
// Path searches change nothing.
TEST_F(TVNO_NavMeshManagerTest, AnUnchangedManagerTakenBackIsTheNextCopyAndAChangedOneIsCopiedAnew)
{
	std::unique_ptr<TVNO_NavMeshTemplate> harbor = TVNO_NavMeshTemplate::Load(HarborFolder().c_str());
	ASSERT_NE(harbor, nullptr);
	const s32 layer = 1;
	const QC_Vector3f south(222, 0, 280), north(222, 0, 360);
	TVNO_NavMeshManager* first = harbor->CreateManager();
	ASSERT_NE(first, nullptr);
	const std::vector<std::string> asCopied = Describe(*first, layer);
	const s32 edges = TVNO_GeometryPool::GetEdgePool().GetInUseCount();
	std::unique_ptr<TVNAI_Path> path(first->FindPath(south, north, layer));
	ASSERT_NE(path, nullptr);
	first->SetPlayableCells(0, 0, 10, 10);
	first->SetTreeLOSHeight(99.0f);

	harbor->TakeBack();
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), nullptr);
	EXPECT_EQ(TVNO_GeometryPool::GetEdgePool().GetInUseCount(), edges) << "kept, not destroyed";
	TVNO_NavMeshManager* again = harbor->CreateManager();
	EXPECT_EQ(again, first);
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), again);
	EXPECT_EQ(FirstDifference(asCopied, Describe(*again, layer)), "");
	EXPECT_EQ(again->GetTreeLOSHeight(), 0.0f) << "what the last match set goes";
	std::unique_ptr<TVNAI_Path> same(again->FindPath(south, north, layer));
	EXPECT_NE(same, nullptr) << "the whole grid is playable again";

	// Each change: the next match, which makes none, sees a copy as loaded.
	const std::vector<std::function<void(TVNO_NavMeshManager&)>> changes = {
		[&](TVNO_NavMeshManager& aManager) { EXPECT_TRUE(aManager.Cut(Rectangle(205, 305, 250, 331), layer)); },
		[&](TVNO_NavMeshManager& aManager) { EXPECT_TRUE(aManager.AddHull(Rectangle(212, 312, 230, 325), layer)); },
		[&](TVNO_NavMeshManager& aManager) { aManager.DeactivatePolygonsInRadius(layer, 30.0f, QC_Vector3f(300, 0, 300)); },
		[&](TVNO_NavMeshManager& aManager) { aManager.ReactivatePolygons(); },
		[&](TVNO_NavMeshManager& aManager) { aManager.ClearGroundQuad(CellCentre(10, 10), CellCentre(20, 10), CellCentre(20, 20), CellCentre(10, 20)); },
		[&](TVNO_NavMeshManager& aManager) { aManager.BurnArea(QC_Vector3f(300, 0, 300), 10.0f); },
	};
	for (size_t i = 0; i < changes.size(); ++i)
	{
		SCOPED_TRACE(testing::Message() << "change " << i);
		TVNO_NavMeshManager* changed = TVNO_NavMeshManager::GetInstance();
		ASSERT_NE(changed, nullptr);
		changes[i](*changed);
		harbor->TakeBack();
		EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), nullptr);
		TVNO_NavMeshManager* copy = harbor->CreateManager();
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(FirstDifference(asCopied, Describe(*copy, layer)), "");
		EXPECT_EQ(TVNO_GeometryPool::GetEdgePool().GetInUseCount(), edges);
	}

	// A loaded manager is not the template's: it goes.
	ASSERT_NE(Load(HarborFolder()), nullptr);
	harbor->TakeBack();
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), nullptr);
	TVNO_NavMeshManager* copy = harbor->CreateManager();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(FirstDifference(asCopied, Describe(*copy, layer)), "");
	// Nor is another template's copy.
	std::unique_ptr<TVNO_NavMeshTemplate> other = TVNO_NavMeshTemplate::Load(HarborFolder().c_str());
	ASSERT_NE(other, nullptr);
	ASSERT_NE(other->CreateManager(), nullptr);
	harbor->TakeBack();
	EXPECT_EQ(TVNO_NavMeshManager::GetInstance(), nullptr);
	// A template going takes its kept manager with it.
	ASSERT_NE(harbor->CreateManager(), nullptr);
	harbor->TakeBack();
	harbor.reset();
	other.reset();
	EXPECT_EQ(TVNO_GeometryPool::GetEdgePool().GetInUseCount(), 0);
}

TEST_F(TVNO_NavMeshManagerTest, AMeshNamingACellOfAnotherIsNotCopied)
{
	TVNO_NavMeshManager* manager = Load(MapFolder("xyz"));
	ASSERT_NE(manager, nullptr);
	TVNO_Triangle_Container* free = manager->GetFreeMesh(0);
	TVNO_Triangle_Container* blocking = manager->GetBlockingMesh(0);
	ASSERT_GT(blocking->myPolygons.Count(), 0);
	TVNO_TriangleMesh::CopyPlan plan;
	EXPECT_TRUE(TVNO_TriangleMesh::PlanCopy(*free, plan));
	(void)free->myChangedPolygons.Add(blocking->myPolygons[0]);
	LogCapture log;
	EXPECT_FALSE(TVNO_TriangleMesh::PlanCopy(*free, plan));
	EXPECT_EQ(log.CountContaining("names an edge or cell that is not its own"), 1) << log.Joined();
	(void)free->myChangedPolygons.SetSize(0);
}

// A copy its match changed, taken back, serves the next match on the map: the
// changes that match makes again in the same order are not worked again, and
// the first change that differs, or the first question that a change not
// made again yet would answer otherwise, makes that part a new copy with the
// match's changes so far. Whatever the next match does, it sees what a new
// copy with its own changes gives, save the costs that path searches, its
// own or an earlier match's, left in the cells.
TEST_F(TVNO_NavMeshManagerTest, AChangedCopyTakenBackServesTheNextMatchAsANewCopyWithThatMatchsChangesWould)
{
	const s32 layer = 1;
	const TVNO_Hull cut = Rectangle(205, 305, 250, 331);
	const TVNO_Hull added = Rectangle(212, 312, 230, 325);
	const TVNO_Hull other = Rectangle(300, 300, 320, 320);
	const QC_Vector3f south(222, 0, 280), north(222, 0, 360);
	const auto clear = [](TVNO_NavMeshManager& aManager) {
		aManager.ClearGroundQuad(CellCentre(10, 10), CellCentre(20, 10), CellCentre(20, 20), CellCentre(10, 20));
	};
	// What a loaded manager looks like after each match's changes.
	const auto reference = [&](const std::function<void(TVNO_NavMeshManager&)>& someChanges) {
		TVNO_NavMeshManager* loaded = Load(HarborFolder());
		someChanges(*loaded);
		std::vector<std::string> lines = Describe(*loaded, layer, false);
		TVNO_NavMeshManager::Destroy();
		return lines;
	};
	const auto cutOnly = [&](TVNO_NavMeshManager& aManager) { EXPECT_TRUE(aManager.Cut(cut, layer)); };
	const auto cutAndAdd = [&](TVNO_NavMeshManager& aManager) {
		cutOnly(aManager);
		EXPECT_TRUE(aManager.AddHull(added, layer));
	};
	const auto cutAndOther = [&](TVNO_NavMeshManager& aManager) {
		cutOnly(aManager);
		EXPECT_TRUE(aManager.Cut(other, layer));
	};
	const auto cutAddAndClear = [&](TVNO_NavMeshManager& aManager) {
		cutAndAdd(aManager);
		clear(aManager);
	};
	const std::vector<std::string> cutAndAddLines = reference(cutAndAdd);
	const std::vector<std::string> cutAddAndClearLines = reference(cutAddAndClear);

	std::unique_ptr<TVNO_NavMeshTemplate> harbor = TVNO_NavMeshTemplate::Load(HarborFolder().c_str());
	ASSERT_NE(harbor, nullptr);
	TVNO_NavMeshManager* first = harbor->CreateManager();
	ASSERT_NE(first, nullptr);
	cutAddAndClear(*first);
	harbor->TakeBack();

	struct Match
	{
		const char* myName;
		// The changes and questions of the next match, then what it must see.
		std::function<void(TVNO_NavMeshManager&)> myPlay;
		std::vector<std::string> myExpected;
	};
	const std::vector<Match> matches = {
		{"the same changes", cutAddAndClear, cutAddAndClearLines},
		{"the same changes with questions after them", [&](TVNO_NavMeshManager& aManager) {
			 cutAddAndClear(aManager);
			 std::unique_ptr<TVNAI_Path> path(aManager.FindPath(south, north, layer));
			 EXPECT_NE(path, nullptr);
		 }, cutAddAndClearLines},
		{"the mesh changes without the ground's", cutAndAdd, cutAndAddLines},
		{"another change after the first", cutAndOther, reference(cutAndOther)},
		{"a question before the second change", [&](TVNO_NavMeshManager& aManager) {
			 cutOnly(aManager);
			 std::unique_ptr<TVNAI_Path> path(aManager.FindPath(south, north, layer));
			 EXPECT_NE(path, nullptr);
			 EXPECT_TRUE(aManager.Cut(other, layer));
		 }, reference(cutAndOther)},
		{"fewer changes", cutOnly, reference(cutOnly)},
		{"no change", [](TVNO_NavMeshManager&) {}, reference([](TVNO_NavMeshManager&) {})},
		{"the first changes again", cutAddAndClear, cutAddAndClearLines},
	};
	for (const Match& match : matches)
	{
		SCOPED_TRACE(match.myName);
		TVNO_NavMeshManager* next = harbor->CreateManager();
		ASSERT_EQ(next, first) << "the manager taken back serves";
		match.myPlay(*next);
		EXPECT_EQ(FirstDifference(match.myExpected, Describe(*next, layer, false)), "");
		harbor->TakeBack();
	}

	// The template going settles the copy in use, which lives on alone.
	TVNO_NavMeshManager* last = harbor->CreateManager();
	ASSERT_EQ(last, first);
	harbor.reset();
	EXPECT_EQ(FirstDifference(reference([](TVNO_NavMeshManager&) {}), Describe(*last, layer, false)), "");
	TVNO_NavMeshManager::Destroy();
	EXPECT_EQ(TVNO_GeometryPool::GetEdgePool().GetInUseCount(), 0);
}

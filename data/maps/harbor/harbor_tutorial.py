# The tutorial's single-player script (the first of the script list of its
# single-player data, harbor_tutorial_sp.ice): the harbor's mission (its two
# command points and the scout drone's motion, run from harbor.py) and a
# lesson over it for the player of slot 0, step by step on the match's clock:
#  - the briefing: the view fades in, the harbor master's briefing box, the
#    first objective (hold the pier) with a marker on each command point and
#    the tide's timer, the reinforcements held back and the support menu
#    narrowed to the smoke screen, the player's action points set for the
#    lesson, the depot handed to the player with its two fortification
#    zones to build;
#  - the reinforcements: the menu opened and its button flashed, the dock
#    engineers landed at the depot (their harbor mine kept back for now)
#    beside a damaged tide runner handed to the player, a squad of riflemen
#    called in by air and called off again when the tide turns early (the
#    drop is cancelled), the depot marked on the minimap;
#  - the harbor from the air: the match held still while the camera flies
#    over the harbor along its path and the supply plane crosses the bay,
#    the gulls crying round it, the old warehouse scarred by the night's
#    shelling;
#  - the depot: the match goes on, the pier's first marker is done, the
#    objective becomes the quay's, a secondary objective (the supply barge
#    to sink) joins it, the barrage joins the support menu, the
#    quay's landing zone passes from the enemy to the player and becomes
#    its only one (the pier's closes), the engineers get their mine, lay
#    one at their feet and repair the tide runner, the remaining boxes are
#    dropped;
#  - the shallows: the engineers wade through the shallows by the quay,
#    slowed, and the quartermaster hands over an armoured tide runner (the
#    tide runner's type copied with a thicker hull);
#  - the presentation: the client's presentation of the harbor (StartDemo);
#  - the end: the tutorial is won (the mission's end screen follows).
# Each step says in the log what it did; a call that fails is logged and the
# lesson goes on, so the match itself never stops for it.
import types

import tvn.common
import tvn.game
from tvn.common.math import Vector3
from tvn.game import Players

import _qrw

HARBOR_SCRIPT = "maps/harbor/harbor.py"

# The harbor's mission, run in a module of its own from its source (read
# through the engine's file layer, as the interpreter reads every script):
# its command points, its news and its drone mover are the tutorial's too.
harbor = types.ModuleType("harbor")
exec(compile(_qrw.read(HARBOR_SCRIPT), HARBOR_SCRIPT, "exec"), harbor.__dict__)
DroneMover = harbor.DroneMover
OnCommandPointCaptured = harbor.OnCommandPointCaptured
OnGameWin = harbor.OnGameWin

# The player the lesson is for (script id of slot 0) and its team.
PLAYER = 1
TEAM = 1
ENEMY_TEAM = 2
DEPOT = (300.0, 300.0)
PIER = (500.0, 300.0)
DROP = (260.0, 300.0)
# The fly-over: the camera's path starts south of the bay and sweeps north
# over the depot; the supply plane crosses the bay from the west.
CAMERA_PATH = "maps/harbor/harbor_tutorial_camera.mot"
PLANE_PATH = "maps/harbor/harbor_tutorial_plane.mot"
PLANE_MODEL = "models/plane.qrb"
FLY_OVER_SECONDS = 8.0
# The quartermaster's tide runner: the tide runner's type with a thicker hull.
ARMOURED_RUNNER = "tideRunnerArmored"

started = None
step = 0
plane = -1
engineers = -1
runner = -1


def Ground(aPoint, aHeight=0.0):
    x, z = aPoint
    return Vector3(x, tvn.common.GetY(x, z) + aHeight, z)


def Do(aText, aCall):
    try:
        result = aCall()
    except Exception as error:
        print("tutorial: %s failed: %s: %s" % (aText, type(error).__name__, error))
        return None
    print("tutorial: %s" % aText)
    return result


def Briefing():
    Do("the view fades in", lambda: tvn.game.FadeIn(2.0))
    Do("the briefing", lambda: tvn.game.ShowMessageBox(PLAYER, "tutorialBriefing", 1, -1, Ground(PIER), 1))
    Do("the depot's box queued", lambda: tvn.game.ShowMessageBox(PLAYER, "tutorialDepot", 2, -1, Ground(DEPOT), 0))
    Do("the first objective", lambda: tvn.game.SetObjective(PLAYER, "holdThePier", 2, 0, -1, Ground(PIER), "primary", "new"))
    for x, z in (DEPOT, PIER):
        Do("a marker at %d, %d" % (x, z), lambda: tvn.game.AddSubObjectiveMarker(PLAYER, "holdThePier", -1, x, tvn.common.GetY(x, z), z))
    Do("the tide's timer", lambda: tvn.game.ShowTimer(PLAYER, "The tide turns", 240.0, 0))
    Do("the domination bar shown", lambda: tvn.game.SetWidgetStatus(PLAYER, "DominationBar", 0))
    Do("the reinforcements held back", lambda: tvn.game.SetCoreSystemState("reinforcements", 1))
    Do("the support menu emptied", lambda: tvn.game.ClearSupportWeapons(PLAYER))
    Do("the smoke screen given", lambda: tvn.game.AddSupportWeapon(PLAYER, "harborSmoke", 1))
    Do("the team's action points capped", lambda: tvn.game.SetMaxAP(4000, TEAM))
    Do("the player's action points for the lesson", lambda: setattr(Players[PLAYER], "MaxAP", 3000))
    Do("the player's points to spend", lambda: setattr(Players[PLAYER], "CurrentAP", 1500))
    Do("the depot handed over", lambda: tvn.game.SetCommandPointOwner("cpWarehouse", TEAM))
    for fortification in ("fortWarehouseNest", "fortWarehousePit"):
        Do("the depot's zone %s" % fortification,
           lambda: tvn.game.CreateFortificationPointEx(fortification, "cpWarehouse", "cpWarehouse"))
    Do("the lesson's event", lambda: tvn.game.AddScriptEvent(PLAYER, "myObjectivePrimaryNew"))


def Reinforcements():
    global engineers, runner
    Do("the briefing closed", lambda: tvn.game.HideMessageBox(PLAYER, 0.5))
    Do("the reinforcements opened", lambda: tvn.game.SetCoreSystemState("reinforcements", 0))
    Do("the reinforcements' button flashed", lambda: tvn.game.FlashWidget(PLAYER, "myButton_Reinforce", 3.0))
    x, z = DEPOT
    engineers = Do("the dock engineers landed", lambda: tvn.game.CreateUnit(tvn.common.StringToInt("dockEngineers"),
                                                                           Ground((x - 10.0, z - 14.0)), 0.0, PLAYER, TEAM))
    if engineers is not None and engineers >= 0:
        Do("their mine kept back", lambda: tvn.game.EnableSpecialAbilitiesForUnit(engineers, 0))
    runner = Do("a tide runner handed over", lambda: tvn.game.CreateUnit(tvn.common.StringToInt("tideRunner"),
                                                                        Ground((x + 12.0, z - 16.0)), 1.5, PLAYER, TEAM))
    if runner is not None and runner >= 0:
        Do("the tide runner damaged", lambda: tvn.game.SetPlayerUnitHealth(runner, 80))
    rifles = tvn.common.StringToInt("pierRifles")
    Do("riflemen called in", lambda: tvn.game.CreateUnitsWithSpawner([rifles, rifles], Ground(DROP), PLAYER, TEAM, 1))
    Do("the depot marked on the minimap",
       lambda: tvn.game.ShowMinimapIcon("flare", Ground(DEPOT), 1.0, 24.0, 6.0, 0.0, 0.0))


def TideTurns():
    Do("the tide turns: the drop called off", lambda: tvn.game.CancelAllSpawners())
    Do("the tide's box", lambda: tvn.game.ShowMessageBox(PLAYER, "tutorialTide", 3, -1, Ground(DROP), 0))


def FlyOver():
    global plane
    Do("the match held still", lambda: tvn.game.DisableAllUnits(1))
    Do("the camera over the bay", lambda: tvn.game.SetCamera(PLAYER, Ground(PIER, 90.0), Ground(DEPOT)))
    Do("the camera's flight", lambda: tvn.game.CameraSplineFromFile(PLAYER, CAMERA_PATH, "ST_POSITION", FLY_OVER_SECONDS, 1.0,
                                                                  Ground(DEPOT, 70.0), Vector3(1.0, 0.0, 0.0)))
    plane = Do("the supply plane", lambda: tvn.game.CreateGenericModel(PLAYER, PLANE_MODEL, Ground(DEPOT, 60.0), FLY_OVER_SECONDS + 4.0,
                                                                      Vector3(1.0, 0.0, 0.0), "", PLANE_PATH))
    Do("the warehouse scarred", lambda: tvn.game.SetQRBState("harborWarehouse", "HUR1"))
    if plane is not None and plane >= 0:
        Do("the gulls round the plane", lambda: tvn.game.BindGenericModelSoundToBone(PLAYER, plane, "harbor_gulls", "fuselage"))


def Depot():
    Do("the match goes on", lambda: tvn.game.DisableAllUnits(0))
    if plane is not None and plane >= 0:
        Do("the plane gone", lambda: tvn.game.DeleteGenericModel(PLAYER, plane))
    Do("the depot's marker done", lambda: tvn.game.RemoveSubObjectiveMarker(PLAYER, "holdThePier", 0, 0))
    Do("the quay's objective", lambda: tvn.game.UpdateObjective(PLAYER, "holdThePier", "clearTheQuay", 1, 0, -1, Ground(PIER), "primary"))
    Do("a secondary objective: the barge", lambda: tvn.game.SetObjective(PLAYER, "sinkTheBarge", 1, 1, -1, Vector3(0.0, 0.0, 0.0),
                                                                        "secondary", "new"))
    Do("the smoke screen taken back", lambda: tvn.game.RemoveSupportWeapon(PLAYER, "harborSmoke"))
    Do("the barrage given", lambda: tvn.game.AddSupportWeapon(PLAYER, "harborBarrage", 0))
    Do("the quay's landing zone closed to the enemy", lambda: tvn.game.RemoveDeploymentZoneFromTeam("quayZone", ENEMY_TEAM))
    Do("the quay's landing zone opened to the player", lambda: tvn.game.AddDeploymentZoneToTeam("quayZone", TEAM))
    Do("the pier's landing zone closed", lambda: tvn.game.RemoveDeploymentZone("pierZone"))
    if engineers is not None and engineers >= 0:
        Do("the engineers' mine given", lambda: tvn.game.EnableSpecialAbilitiesForUnit(engineers, 1))
        Do("the engineers' mine laid", lambda: tvn.game.UseDefensiveSpecialAbility(engineers, 1))
        if runner is not None and runner >= 0:
            Do("the tide runner repaired", lambda: tvn.game.UnitRepair(engineers, runner))
    Do("the boxes dropped", lambda: tvn.game.PurgeMessageBoxQueue(PLAYER))


def Shallows():
    if engineers is not None and engineers >= 0:
        Do("the engineers slowed in the shallows", lambda: tvn.game.Units[engineers].AddMaxSpeedModification(0.6))
    Do("the armoured tide runner's type", lambda: tvn.game.CloneUnitType("tideRunner", ARMOURED_RUNNER))
    Do("its thicker hull", lambda: tvn.game.OverrideHealthForUnitType(ARMOURED_RUNNER, 320))
    x, z = DEPOT
    Do("an armoured tide runner handed over", lambda: tvn.game.CreateUnit(tvn.common.StringToInt(ARMOURED_RUNNER),
                                                                         Ground((x + 24.0, z - 16.0)), 1.5, PLAYER, TEAM))
    print("tutorial: the shallows crossed")


def Presentation():
    Do("the harbor's presentation", lambda: tvn.game.ClientPythonCommand(PLAYER, "StartDemo", ()))
    print("tutorial: the lesson is over")


def Completed():
    Do("the tutorial won", lambda: tvn.game.MissionCompleted(TEAM))


# (seconds after the start, step)
STEPS = [(0.0, Briefing), (8.0, Reinforcements), (12.0, TideTurns), (16.0, FlyOver),
         (16.0 + FLY_OVER_SECONDS + 1.0, Depot), (29.0, Shallows), (32.0, Presentation), (52.0, Completed)]


def OnInit():
    harbor.OnInit()


def OnLoad():
    # A saved tutorial goes on from its command points; the lesson is over.
    global step
    step = len(STEPS)
    harbor.OnLoad()


def OnGameStarted():
    global started
    started = tvn.common.GetCurrentTime()


def OnUpdate():
    global step
    if started is None:
        return
    elapsed = tvn.common.GetCurrentTime() - started
    while step < len(STEPS) and elapsed >= STEPS[step][0]:
        step += 1
        STEPS[step - 1][1]()

# The harbor mission's server script: it sets up the two command points the
# teams fight over (each its own single perimeter point) and tells every
# player when a point changes hands and who won; a won match it ends itself.
# It also moves the scout drone (DroneMover).
import math

import tvn.game
from tvn.common.math import Vector3
from tvn.game import CommandPoints, Players

POINTS = ("cpWarehouse", "cpBreakwater")
# What the chat calls each point (its name on the map).
POINT_NAMES = {"cpWarehouse": "the Depot", "cpBreakwater": "the Pier"}


def Tell(aText):
    for slot in range(1, 17):
        try:
            Players[slot].ChatMessage(aText)
        except Exception:
            pass


def OnInit():
    for name in POINTS:
        tvn.game.CreateCommandPointEx(name, 0, 0)
        tvn.game.CreatePerimeterPointEx(name, name)


def OnLoad():
    # The points come back with the saved match.
    pass


def PointName(aPoint):
    # The game names a point by its id; the chat by its name on the map.
    for index in range(len(CommandPoints)):
        point = CommandPoints[index]
        if point.Name == aPoint:
            return POINT_NAMES.get(point.Definition, point.Definition)
    return "a command point"


def OnCommandPointCaptured(aPoint, aTeam):
    Tell("Team %d took %s" % (aTeam, PointName(aPoint)))


def OnGameWin(aTeam):
    Tell("team %d holds the harbor" % aTeam)
    tvn.game.EndGame(aTeam)


class DroneMover(tvn.game.MoverBase):
    # The scout drone's motion: it flies straight from waypoint to waypoint
    # at its full speed, facing and looking where it flies, and stops where
    # it is told.
    def __init__(self, aData, aStart):
        pass

    def NewMoveOrder(self, aDestination, aWaypoint, aSpeed, aBackwards):
        self.Destination = aDestination
        self.CurrentWaypoint = aWaypoint
        self.DesiredSpeed = self.GetMaxSpeed()

    def Stop(self):
        self.CurrentSpeed = 0.0
        self.Velocity = Vector3(0.0, 0.0, 0.0)
        return self.GetPosition()

    def UpdatePositionState(self, aDt):
        position = self.Position
        waypoint = self.CurrentWaypoint
        dx = waypoint.X - position.X
        dz = waypoint.Z - position.Z
        distance = math.sqrt(dx * dx + dz * dz)
        if distance <= 0.0 or aDt <= 0.0:
            return
        step = min(distance, self.DesiredSpeed * aDt)
        position.X += dx / distance * step
        position.Z += dz / distance * step
        self.CurrentSpeed = step / aDt
        self.Velocity = Vector3(dx / distance * self.CurrentSpeed, 0.0, dz / distance * self.CurrentSpeed)
        self.Heading = math.atan2(dx, dz) % (2.0 * math.pi)
        self.LookHeading = self.Heading

    def UpdateHeadingState(self, aDt):
        self.Heading = self.GetDesiredHeading()
        self.LookHeading = self.Heading

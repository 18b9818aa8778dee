# Draws one small DXF fixture with ezdxf, then reads the saved file back with
# ezdxf and prints what CAD shows of its model space: every entity expanded
# through its blocks (arrays too), curves flattened to points.
#
#   python3 ezdxf_oracle.py CASE OUT.dxf
#
# Lines printed (drawing units):
#   poly CLOSED x y x y ...      a flattened path (CLOSED 0 or 1); each loop of a
#                                hatch's path; each visible edge of a polyface mesh
#   fill x y x y ...             a filled area (SOLID, TRACE, arrowhead)
#   text X Y ROT HEIGHT HALIGN SHIFTY|TEXT   a TEXT or ATTRIB: alignment point, unified
#                                horizontal alignment, vertical shift of its baseline
#   frame UX UY VX VY            after a text: the directions of its baseline and
#                                of its up in the drawing (mirrored when they turn clockwise)
#   plain TEXT                   the text of an MTEXT
#   mtext X Y ATTACH HEIGHT WIDTH|TEXT  an MTEXT: insertion point, attachment, height, frame width
#   mline X Y                    after an MTEXT: the left end of one line's baseline as ezdxf lays it out
#   color R G B                  the colour a LINE or CIRCLE (the path above) is shown in
#   linetype NAME LAYER          after a colour: the line type it is drawn with and the layer it lies on
#   pattern SOLID A A ...        a HATCH's solid flag and the directions of its pattern lines
#   count N                      model-space entities after expansion
import math
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
from ezdxf import path as ezpath
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.text import simplified_text_chunks
from ezdxf.math import Vec3, fit_points_to_cad_cv
from ezdxf.addons.drawing.properties import RenderContext
from ezdxf.tools import text as eztext

FLAT = 0.001


def build(case, doc):
    msp = doc.modelspace()
    if case == "bylayer":
        doc.layers.add("RED", color=1)
        msp.add_line((1, 1), (9, 4), dxfattribs={"layer": "RED", "color": 256})
        msp.add_circle((5, 5), 2, dxfattribs={"layer": "RED"})
    elif case == "nested":
        inner = doc.blocks.new("INNER", base_point=(1, 0))
        inner.add_line((0, 0), (2, 1))
        inner.add_circle((1, 1), 0.5)
        outer = doc.blocks.new("OUTER")
        outer.add_line((0, 0), (0, 3))
        outer.add_blockref("INNER", (2, 0))
        outer.add_blockref("INNER", (4, 1), dxfattribs={"rotation": 90, "xscale": 1.5, "yscale": 1.5})
        msp.add_blockref("OUTER", (20, 10), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
        msp.add_blockref("OUTER", (60, 10), dxfattribs={"xscale": -1, "yscale": 1})
    elif case == "array":
        blk = doc.blocks.new("CELL")
        blk.add_lwpolyline([(0, 0), (2, 0), (2, 1)], close=True)
        ref = msp.add_blockref("CELL", (10, 10), dxfattribs={"rotation": 15})
        ref.grid(size=(3, 4), spacing=(5, 6))  # 3 rows, 4 columns
    elif case == "blocktext":
        blk = doc.blocks.new("LABEL")
        blk.add_text("Opis", dxfattribs={"height": 1.5, "rotation": 10, "insert": (1, 2)})
        msp.add_blockref("LABEL", (30, 20), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    elif case == "blockbulge":
        blk = doc.blocks.new("ARCH")
        blk.add_lwpolyline([(0, 0, 0.6), (4, 0, 0), (4, 2, -0.4), (0, 3)], format="xyb")
        msp.add_blockref("ARCH", (10, 10), dxfattribs={"rotation": 45, "xscale": 1.5, "yscale": 1.5})
    elif case == "ellipsearc":
        msp.add_ellipse((20, 20), major_axis=(6, 2), ratio=0.4, start_param=0.3, end_param=2.5)
        msp.add_ellipse((40, 20), major_axis=(-2, 5), ratio=0.6, start_param=5.5, end_param=1.0)
        msp.add_ellipse((60, 20), major_axis=(4, 0), ratio=0.5)
    elif case == "splines":
        msp.add_open_spline([(0, 0), (3, 6), (7, -2), (10, 4), (14, 1)], degree=3)
        msp.add_rational_spline([(20, 0), (23, 6), (27, 6), (30, 0)], weights=[1, 3, 0.5, 1], degree=2)
    elif case == "longmtext":
        words = " ".join("słowo%03d" % i for i in range(60))
        msp.add_mtext(words, dxfattribs={"insert": (5, 50), "char_height": 1, "width": 400})
    elif case == "align":
        n = 0
        for h in (0, 1, 2, 4):
            for v in (0, 1, 2, 3):
                if h == 4 and v != 0:
                    continue
                t = msp.add_text("Rura%d" % n, dxfattribs={"height": 2, "rotation": 20 if n % 3 == 0 else 0})
                t.dxf.halign = h
                t.dxf.valign = v
                t.dxf.insert = (10 + 30 * (n % 4), 10 + 10 * (n // 4))
                t.dxf.align_point = (12 + 30 * (n % 4), 11 + 10 * (n // 4))
                n += 1
    elif case == "codes":
        msp.add_text("%%p5 %%uAB%%u %%oCD", dxfattribs={"height": 2, "insert": (5, 5)})
    elif case == "paperspace":
        msp.add_line((0, 0), (10, 10))
        doc.layouts.get("Layout1").add_line((0, 0), (50, 0))
        doc.layouts.new("Druga").add_circle((5, 5), 3)
    elif case == "hatch":
        h = msp.add_hatch(color=3)
        h.paths.add_polyline_path([(0, 0, 0), (10, 0, 0.5), (10, 8, 0), (0, 8, -0.3)], is_closed=True)
        h2 = msp.add_hatch(color=5)
        e = h2.paths.add_edge_path()
        e.add_line((20, 0), (30, 0))
        e.add_arc((30, 4), radius=4, start_angle=-90, end_angle=90)
        e.add_ellipse((25, 8), major_axis=(5, 0), ratio=0.5, start_angle=0, end_angle=180)
        e.add_spline(control_points=[(20, 8), (18, 5), (22, 3), (20, 0)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
        h3 = msp.add_hatch(color=1)
        e3 = h3.paths.add_edge_path()
        e3.add_arc((50, 5), radius=3, start_angle=0, end_angle=180, ccw=False)
        e3.add_line((53, 5), (47, 5))
    elif case == "solid":
        msp.add_solid([(0, 0), (6, 0), (0, 4), (6, 5)], dxfattribs={"color": 2})
        msp.add_trace([(10, 0), (16, 1), (10, 3), (16, 4)], dxfattribs={"color": 4})
    elif case == "stretched":
        blk = doc.blocks.new("ROUND")
        blk.add_circle((0, 0), 2)
        blk.add_arc((1, 0), 3, 20, 160)
        msp.add_blockref("ROUND", (20, 20), dxfattribs={"xscale": 3, "yscale": 1, "rotation": 25})
    elif case == "closedbulge":
        msp.add_lwpolyline([(0, 0, 0), (8, 0, 0), (8, 5, 0.7)], format="xyb", close=True)
    elif case == "byblock":
        doc.layers.add("RED", color=1)
        doc.layers.add("BLUE", color=5)
        mark = doc.blocks.new("MARK")
        mark.add_line((0, 0), (4, 0), dxfattribs={"color": 0, "layer": "BLUE"})
        mark.add_circle((2, 2), 1, dxfattribs={"color": 0, "layer": "BLUE"})
        mark.add_line((0, 0), (0, 4), dxfattribs={"color": 3, "layer": "BLUE"})
        pair = doc.blocks.new("PAIR")
        pair.add_blockref("MARK", (0, 0), dxfattribs={"color": 0, "layer": "BLUE"})
        pair.add_blockref("MARK", (10, 0), dxfattribs={"color": 6, "layer": "BLUE"})
        msp.add_blockref("MARK", (10, 10), dxfattribs={"color": 2, "layer": "BLUE"})
        msp.add_blockref("MARK", (30, 10), dxfattribs={"layer": "RED"})
        msp.add_blockref("PAIR", (10, 40), dxfattribs={"color": 4, "layer": "RED"})
    elif case == "leader":
        doc.dimstyles.new("STRZALKA", dxfattribs={"dimasz": 1.5, "dimscale": 2})
        leader = msp.add_leader([(10, 10), (20, 15), (30, 15)], dimstyle="STRZALKA")
        leader.dxf.has_arrowhead = 1
    elif case == "splinefit":
        msp.add_spline(fit_points=[(0, 0), (10, 4)])  # two fit points: a straight segment
        fit = [(0, 20), (8, 28), (16, 18), (26, 27)]
        both = msp.add_spline(fit_points=fit)
        both.apply_construction_tool(fit_points_to_cad_cv(fit))
        both.fit_points = fit  # CAD keeps both
        stale = msp.add_open_spline([(40, 0), (44, 8), (50, -3), (56, 6)])
        stale.fit_points = [(40, 0), (41, 5), (56, 6)]  # fit points the curve no longer runs through
    elif case == "hatchpattern":
        def box(x, y):
            return [(x, y), (x + 20, y), (x + 20, y + 12), (x, y + 12)]
        msp.add_line((2, 6), (18, 6))  # under the first hatch
        for i, (name, angle) in enumerate((("ANSI31", 0), ("ANSI37", 0), ("ANSI31", 45), ("ANSI32", 90))):
            h = msp.add_hatch()
            h.set_pattern_fill(name, color=1 + i, scale=0.5, angle=angle)
            h.paths.add_polyline_path(box(30 * i, 0), is_closed=True)
        solid = msp.add_hatch(color=2)
        solid.dxf.pattern_name = "Solid"
        solid.paths.add_polyline_path(box(0, 30), is_closed=True)
        msp.add_text("97.18", dxfattribs={"height": 2, "insert": (3, 4)})  # after the hatch in the file
    elif case == "hatchorder":
        # A road and a river filled, then the pipe axis and its labels over them.
        road = msp.add_hatch(color=8)
        road.paths.add_polyline_path([(0, 0), (40, 0), (40, 10), (0, 10)], is_closed=True)
        water = msp.add_hatch(color=5)
        water.paths.add_polyline_path([(0, 14), (40, 14), (40, 24), (0, 24)], is_closed=True)
        msp.add_line((2, 5), (38, 19), dxfattribs={"color": 1})
        msp.add_text("DK 7", dxfattribs={"height": 3, "insert": (3, 2)})
        msp.add_text("Wisla", dxfattribs={"height": 3, "insert": (3, 18)})
        msp.add_text("PE 315", dxfattribs={"height": 3, "insert": (24, 2)})
    elif case == "hatchisland":
        # An outer path, an island in it and an island in the island; then a
        # hatch of edge paths with a round island.
        h = msp.add_hatch(color=5)
        h.paths.add_polyline_path([(0, 0), (30, 0), (30, 20), (0, 20)], is_closed=True)
        h.paths.add_polyline_path([(10, 5), (20, 5), (20, 15), (10, 15)], is_closed=True)
        h.paths.add_polyline_path([(13, 8), (17, 8), (17, 12), (13, 12)], is_closed=True)
        e = msp.add_hatch(color=3)
        outer = e.paths.add_edge_path()
        outer.add_line((40, 0), (60, 0))
        outer.add_line((60, 0), (60, 20))
        outer.add_line((60, 20), (40, 20))
        outer.add_line((40, 20), (40, 0))
        hole = e.paths.add_edge_path()
        hole.add_arc((50, 10), radius=5, start_angle=0, end_angle=360)
    elif case == "hatchbridge":
        # A pattern hatch with an island, then a solid one bound to red
        # polylines: CAD draws no line from a path to its island.
        h = msp.add_hatch(color=5)
        h.set_pattern_fill("ANSI31", scale=0.5)
        h.paths.add_polyline_path([(0, 0), (30, 0), (30, 20), (0, 20)], is_closed=True)
        h.paths.add_polyline_path([(10, 5), (20, 5), (20, 15), (10, 15)], is_closed=True)
        outer = msp.add_lwpolyline([(40, 0), (70, 0), (70, 20), (40, 20)], close=True, dxfattribs={"color": 1})
        hole = msp.add_lwpolyline([(50, 5), (60, 5), (60, 15), (50, 15)], close=True, dxfattribs={"color": 1})
        s = msp.add_hatch(color=5)
        s.dxf.associative = 1
        for b in (outer, hole):
            path = s.paths.add_polyline_path(b.get_points("xy"), is_closed=True)
            path.source_boundary_objects = [b.dxf.handle]
    elif case == "hatchstyles":
        # Three nested squares under each hatch style: normal, outer, ignore.
        for style in range(3):
            o = 28 * style
            h = msp.add_hatch(color=5)
            h.dxf.hatch_style = style
            for a, b in ((0, 24), (5, 19), (9, 15)):
                h.paths.add_polyline_path([(o + a, a), (o + b, a), (o + b, b), (o + a, b)], is_closed=True)
    elif case == "hatchcross":
        # Paths that cross, each hatch in a colour of its own: a building
        # across its parcel's edge; two outer paths overlapping; a path
        # crossing itself with an island in one lobe; two alike paths.
        def hatch(color, *paths):
            h = msp.add_hatch(color=color)
            for p in paths:
                h.paths.add_polyline_path(p, is_closed=True)
        def box(x0, y0, x1, y1):
            return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        hatch(5, box(0, 0, 20, 14), box(16, 4, 24, 10))
        hatch(3, box(28, 0, 40, 10), box(34, 5, 46, 15))
        hatch(1, [(52, 0), (66, 14), (66, 0), (52, 14)], box(62, 5.5, 65, 8.5))
        hatch(6, box(72, 0, 90, 14), box(72, 0, 90, 14))
    elif case == "hatchframe":
        # Pattern hatches of their own paths, blue and of colour 7, and a
        # solid one bound to a red polyline.
        for i, color in enumerate((5, 7)):
            h = msp.add_hatch(color=color)
            h.set_pattern_fill("ANSI31", scale=0.5)
            o = 28 * i
            h.paths.add_polyline_path([(o, 0), (o + 24, 0), (o + 24, 20), (o, 20)], is_closed=True)
        edge = msp.add_lwpolyline([(56, 0), (80, 0), (80, 20), (56, 20)], close=True, dxfattribs={"color": 1})
        s = msp.add_hatch(color=5)
        s.dxf.associative = 1
        path = s.paths.add_polyline_path(edge.get_points("xy"), is_closed=True)
        path.source_boundary_objects = [edge.dxf.handle]
    elif case == "hatchedges":
        # Edges stored reversed, as some programs write them: each meets the
        # one before at its end, not at its start.
        h = msp.add_hatch(color=1)
        e = h.paths.add_edge_path()
        e.add_line((0, 0), (20, 0))
        e.add_line((20, 12), (20, 0))
        e.add_line((0, 12), (20, 12))
        e.add_line((0, 0), (0, 12))
        h2 = msp.add_hatch(color=5)
        e2 = h2.paths.add_edge_path()
        e2.add_arc((36, 2), radius=6, start_angle=0, end_angle=180)
        e2.add_line((42, 2), (30, 2))
    elif case == "hatchloops":
        # Glyphs as one edge path of several closed loops, each loop's edges
        # in order: an L, a D of a line and a clockwise arc, and an O of two
        # squares, its counter a loop inside it.
        h = msp.add_hatch(color=5)
        e = h.paths.add_edge_path()
        for a, b in (((0, 0), (10, 0)), ((10, 0), (10, 3)), ((10, 3), (3, 3)), ((3, 3), (3, 12)),
                     ((3, 12), (0, 12)), ((0, 12), (0, 0))):
            e.add_line(a, b)
        e.add_line((14, 0), (14, 12))
        e.add_arc((14, 6), radius=6, start_angle=-90, end_angle=90, ccw=False)
        for a, b in (((24, 0), (34, 0)), ((34, 0), (34, 12)), ((34, 12), (24, 12)), ((24, 12), (24, 0)),
                     ((27, 3), (27, 9)), ((27, 9), (31, 9)), ((31, 9), (31, 3)), ((31, 3), (27, 3))):
            e.add_line(a, b)
    elif case == "hatchassoc":
        # Hatches bound to their entities: red LINEs running either way and
        # an ARC (a box with a half disc on its left); a green LWPOLYLINE
        # with a bulge; a CIRCLE. Each path carries the geometry too.
        red = {"color": 1}
        ents = [msp.add_line((0, 0), (20, 0), dxfattribs=red), msp.add_line((20, 10), (20, 0), dxfattribs=red),
                msp.add_line((0, 10), (20, 10), dxfattribs=red),
                msp.add_arc((0, 5), 5, 90, 270, dxfattribs=red)]
        h = msp.add_hatch(color=5)
        h.dxf.associative = 1
        e = h.paths.add_edge_path()
        e.add_line((0, 0), (20, 0))
        e.add_line((20, 0), (20, 10))
        e.add_line((20, 10), (0, 10))
        e.add_arc((0, 5), radius=5, start_angle=90, end_angle=270)
        e.source_boundary_objects = [x.dxf.handle for x in ents]
        bulged = msp.add_lwpolyline([(30, 0, 0), (45, 0, 1), (45, 10, 0), (30, 10, 0)], format="xyb", close=True,
                                    dxfattribs={"color": 3})
        h2 = msp.add_hatch(color=5)
        h2.dxf.associative = 1
        p2 = h2.paths.add_polyline_path(bulged.get_points("xyb"), is_closed=True)
        p2.source_boundary_objects = [bulged.dxf.handle]
        ring = msp.add_circle((65, 5), 5, dxfattribs={"color": 6})
        h3 = msp.add_hatch(color=5)
        h3.dxf.associative = 1
        e3 = h3.paths.add_edge_path()
        e3.add_arc((65, 5), radius=5, start_angle=0, end_angle=360)
        e3.source_boundary_objects = [ring.dxf.handle]
    elif case == "polyface":
        pf = msp.add_polyface()
        pf.append_face([(50, 50, 0), (60, 50, 0), (60, 60, 0), (50, 60, 0)])
        pf.append_face([(60, 50, 0), (70, 50, 1), (70, 60, 2)])
        pf.append_face([(60, 50, 0), (70, 60, 2), (60, 60, 0)])
        pf.optimize()
        faces = [v for v in pf.vertices if v.is_face_record]
        faces[1].dxf.vtx2 = -faces[1].dxf.vtx2  # the diagonal between the triangles is hidden
        faces[2].dxf.vtx0 = -faces[2].dxf.vtx0
    elif case == "attribs":
        blk = doc.blocks.new("PIKIETA")
        blk.add_circle((0, 0), 0.3)
        blk.add_attdef("RZEDNA", (0.5, 0.2), dxfattribs={"height": 1.2})
        blk.add_attdef("NR", (0.5, -1.5), dxfattribs={"height": 0.8})
        blk.add_attdef("UKRYTY", (0.5, -3), dxfattribs={"height": 0.8, "flags": 1})  # invisible
        one = msp.add_blockref("PIKIETA", (20, 30))
        one.add_auto_attribs({"RZEDNA": "97.18", "NR": "12", "UKRYTY": "x"})
        opis = one.add_attrib("OPIS", "Studnia", (25, 25), dxfattribs={"height": 1, "rotation": 15})
        opis.dxf.halign = 1
        opis.dxf.valign = 2
        opis.dxf.align_point = (26, 26)
        two = msp.add_blockref("PIKIETA", (40, 35), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
        two.add_auto_attribs({"RZEDNA": "98.40", "NR": "13", "UKRYTY": "y"})
    elif case == "ocs":
        # What CAD's mirroring writes: the entities' own planes seen from behind.
        flip = {"extrusion": (0, 0, -1)}
        msp.add_arc((10, 10), 4, 20, 130, dxfattribs=flip)
        msp.add_circle((30, 8), 3, dxfattribs=flip)
        msp.add_lwpolyline([(40, 0, 0.5), (50, 0, 0), (50, 6, -0.3), (42, 8, 0)], format="xyb", close=True,
                           dxfattribs=dict(flip, elevation=2))
        msp.add_polyline2d([(60, 0), (70, 3), (66, 9)], close=True, dxfattribs=flip)
        msp.add_solid([(0, 20), (6, 20), (0, 24), (6, 25)], dxfattribs=flip)
        msp.add_ellipse((20, 30), major_axis=(5, 1), ratio=0.5, start_param=0.4, end_param=2.2, dxfattribs=flip)
        h = msp.add_hatch(color=3, dxfattribs=flip)
        h.paths.add_polyline_path([(40, 20, 0), (50, 20, 0.4), (50, 28, 0)], is_closed=True)
        msp.add_text("Rura", dxfattribs=dict(flip, height=2, rotation=10, insert=(60, 20)))
        blk = doc.blocks.new("ZNAK")
        blk.add_lwpolyline([(0, 0), (4, 0), (4, 1)])
        blk.add_arc((0, 0), 2, 0, 90)
        blk.add_text("Z", dxfattribs={"height": 1, "insert": (1, 1)})
        msp.add_blockref("ZNAK", (10, 40), dxfattribs=dict(flip, rotation=20, xscale=1.5, yscale=1.5))
        # A plane seen aslant, lifted above the ground: circles are ellipses.
        tilt = {"extrusion": (0.3, 0.2, 0.93)}
        msp.add_circle((40, 40, 4), 3, dxfattribs=tilt)
        msp.add_arc((60, 40, -2), 4, 30, 200, dxfattribs=tilt)
    elif case == "mirrored":
        blk = doc.blocks.new("OPIS")
        blk.add_line((0, 0), (8, 0))
        blk.add_text("Rura PE", dxfattribs={"height": 1.5, "insert": (1, 0.5)})
        t = blk.add_text("97.18", dxfattribs={"height": 1, "insert": (8, -1.5)})
        t.dxf.halign = 2
        t.dxf.align_point = (8, -1.5)
        blk.add_mtext("Studnia", dxfattribs={"insert": (0, 3), "char_height": 1, "attachment_point": 1})
        msp.add_blockref("OPIS", (30, 20), dxfattribs={"xscale": -1, "yscale": 1})
        msp.add_blockref("OPIS", (60, 20), dxfattribs={"xscale": 2, "yscale": -2, "rotation": 30})
        msp.add_blockref("OPIS", (10, 20))
    elif case == "pagedots":
        # A converted PDF page: glyphs as closed polylines, the dots of i
        # small ones above their stems, at every fraction of a unit.
        def rect(x, y, w, h):
            msp.add_polyline2d([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], close=True)
        for row in range(20):
            for col in range(24):
                x, y = 2 + col * 1.13 + row * 0.037, 2 + row * 2.71
                rect(x, y, 0.32, 1.6)
                rect(x + 0.01 * col, y + 2.0, 0.31, 0.36)
    elif case == "outofscale":
        # A plan, a text 1e30 high on it, and lines reaching 1e300 either way.
        msp.add_lwpolyline([(0, 0), (100, 0), (100, 50)])
        msp.add_line((0, 0), (100, 50))
        msp.add_circle((50, 25), 10)
        msp.add_text("Plan", dxfattribs={"height": 2.5, "insert": (10, 10)})
        msp.add_text("Napis", dxfattribs={"height": 1e30, "insert": (20, 20)})
        msp.add_line((30, 30), (1e300, 1e300))
        msp.add_line((-1e300, 0), (-1e300, 10))
    elif case == "layer0":
        # Symbols drawn on layer 0 by layer: they take the layer of the
        # insert that places them, its colour and line type.
        doc.layers.add("RED", color=1, linetype="DASHED")
        doc.layers.add("BLUE", color=5)
        sym = doc.blocks.new("SYMBOL")
        sym.add_line((0, 0), (4, 0))
        sym.add_circle((2, 2), 1)
        sym.add_line((0, 0), (0, 4), dxfattribs={"layer": "BLUE"})
        sym.add_line((4, 0), (4, 4), dxfattribs={"color": 2})
        sym.add_line((1, 3), (3, 3), dxfattribs={"color": 0})
        outer = doc.blocks.new("OUTER")
        outer.add_blockref("SYMBOL", (0, 0))
        outer.add_blockref("SYMBOL", (10, 0), dxfattribs={"layer": "BLUE"})
        msp.add_blockref("SYMBOL", (10, 10), dxfattribs={"layer": "RED"})
        msp.add_blockref("SYMBOL", (30, 10), dxfattribs={"layer": "BLUE", "color": 6})
        msp.add_blockref("OUTER", (10, 40), dxfattribs={"layer": "RED"})
        msp.add_blockref("SYMBOL", (50, 10))
        msp.add_line((60, 0), (70, 0), dxfattribs={"layer": "RED"})
    elif case in ("blockcase", "blockcase1250"):
        # References whose block names differ in letter case from the blocks'.
        znak = doc.blocks.new("Znak")
        znak.add_line((0, 0), (3, 1))
        znak.add_circle((1, 1), 0.5)
        luk = doc.blocks.new("Łuk Śląski")
        luk.add_arc((0, 0), 2, 0, 180)
        msp.add_blockref("ZNAK", (10, 10))
        msp.add_blockref("znak", (20, 10), dxfattribs={"rotation": 30})
        msp.add_blockref("ŁUK ŚLĄSKI", (40, 10))
        msp.add_blockref("łuk śląski", (50, 10), dxfattribs={"xscale": 2, "yscale": 2})
        if case == "blockcase1250":
            doc.encoding = "cp1250"  # written as ANSI_1250
    elif case == "mtextlayout":
        msp.add_mtext("Przewiert", dxfattribs={"insert": (50, 50), "char_height": 2.5, "attachment_point": 5})
        msp.add_mtext("Studnia S1", dxfattribs={"insert": (50, 40), "char_height": 2, "attachment_point": 2})
        msp.add_mtext("Rura PE", dxfattribs={"insert": (80, 40), "char_height": 2, "attachment_point": 9})
        msp.add_mtext("Przewiert sterowany pod rzeką Wisłą, rura osłonowa z polietylenu zgrzewana doczołowo, "
                      "łączna długość odcinka", dxfattribs={"insert": (10, 100), "char_height": 2.5, "width": 60})
        msp.add_mtext("Горизонтально направленное бурение под рекой, защитная труба из полиэтилена",
                      dxfattribs={"insert": (10, 150), "char_height": 2.5, "width": 60})
        # The file cuts the text into chunks of 250 characters, here within an escape.
        msp.add_mtext("x" * 246 + "\\U+0416 koniec", dxfattribs={"insert": (10, 200), "char_height": 1})
    elif case == "mtextblocks":
        # One, two and three lines in every attachment; the last row spaced 1.5 times.
        # A cross marks each insertion point for the eye.
        def mtext(text, x, y, **attribs):
            msp.add_line((x - 2, y), (x + 2, y))
            msp.add_line((x, y - 2), (x, y + 2))
            msp.add_mtext(text, dxfattribs=dict(insert=(x, y), **attribs))
        for n, text in enumerate(("Opis", "Opis\\PRura PE", "Opis\\PRura PE\\PStudnia")):
            for a in range(1, 10):
                mtext(text, a * 30, n * 40, char_height=2.5, attachment_point=a)
        for a in (1, 5, 9):
            mtext("Opis\\PRura PE", a * 30, 120, char_height=2, attachment_point=a, line_spacing_factor=1.5)
    else:
        raise SystemExit("unknown case " + case)


def out(*items):
    print(" ".join(str(i) for i in items))


def points(pts):
    return " ".join("%.6f %.6f" % (p.x, p.y) for p in pts)


def frame(u, v):
    # Directions of a text's baseline and of its up, as the drawing sees them.
    u, v = Vec3(u.x, u.y, 0).normalize(), Vec3(v.x, v.y, 0).normalize()
    out("frame %.6f %.6f %.6f %.6f" % (u.x, u.y, v.x, v.y))


def expand(entity, ctx):
    # The render context follows the inserts, so that colours by block and
    # by layer resolve as CAD shows them.
    if entity.dxftype() == "INSERT":
        refs = list(entity.multi_insert()) if entity.mcount > 1 else [entity]
        for ref in refs:
            ctx.push_state(ctx.resolve_all(ref))
            for v in ref.virtual_entities():
                yield from expand(v, ctx)
            # Its attributes show their values, unless invisible.
            for a in ref.attribs:
                if not a.is_invisible:
                    yield a
            ctx.pop_state()
    elif entity.dxftype() == "LEADER":
        yield from entity.virtual_entities()
    else:
        yield entity


_backend = []


def text_layout(mtext):
    # ezdxf's own placing of the lines, measured in its default font.
    if not _backend:
        _backend.append(MatplotlibBackend(plt.figure().add_axes([0, 0, 1, 1])))
    return simplified_text_chunks(mtext, _backend[0])


def report(doc):
    msp = doc.modelspace()
    ctx = RenderContext(doc)
    count = 0
    for e in msp:
        for v in expand(e, ctx):
            count += 1
            t = v.dxftype()
            if t in ("SOLID", "TRACE"):
                out("fill", points(v.wcs_vertices()))
            elif t in ("TEXT", "ATTRIB"):
                halign, valign = eztext.unified_alignment(v)
                cap = v.dxf.height
                desc = cap * 0.333
                shift = {0: 0.0, 1: desc, 2: -cap / 2, 3: -cap, 4: -cap + (cap + desc) / 2}[valign]
                where = v.dxf.align_point if (v.dxf.halign, v.dxf.valign) != (0, 0) and v.dxf.halign not in (3, 5) \
                    else v.dxf.insert
                ocs = v.ocs()
                where = ocs.to_wcs(where)
                out("text", "%.6f %.6f %.6f %.6f %d %.6f|%s" % (where.x, where.y, v.dxf.rotation, v.dxf.height,
                                                                halign, shift, v.plain_text()))
                frame(ocs.to_wcs(Vec3.from_deg_angle(v.dxf.rotation)), ocs.to_wcs(Vec3.from_deg_angle(v.dxf.rotation + 90)))
            elif t == "MTEXT":
                # ezdxf keeps "\\U+XXXX" escapes as written; CAD shows their letters.
                plain = v.plain_text(split=False)
                if ezdxf.has_dxf_unicode(v.text):
                    plain = eztext.plain_mtext(ezdxf.decode_dxf_unicode(v.text), split=False)
                out("plain", plain)
                where = v.dxf.insert
                out("mtext", "%.6f %.6f %d %.6f %.6f|%s" % (where.x, where.y, v.dxf.attachment_point,
                                                            v.dxf.char_height, v.dxf.get("width") or 0.0, plain))
                ucs = v.ucs()
                frame(ucs.ux, ucs.uy)
                placed = [m.transform(Vec3(0, 0, 0)) for _, m, _ in text_layout(v)]
                for p in placed:
                    out("mline", "%.6f %.6f" % (p.x, p.y))
            elif t == "HATCH":
                for p in ezpath.from_hatch(v):
                    for loop in p.sub_paths():
                        out("poly 1", points(loop.flattening(FLAT)))
                lines = v.pattern.lines if v.pattern and not v.dxf.solid_fill else []
                out("pattern", v.dxf.solid_fill, *("%.6f" % l.angle for l in lines))
            elif t == "POLYLINE" and v.is_poly_face_mesh:
                # Each visible edge of each face (a negative vertex number hides its edge).
                mesh = [x.dxf.location for x in v.vertices if x.is_poly_face_mesh_vertex]
                for face in (x for x in v.vertices if x.is_face_record):
                    idx = [face.dxf.get("vtx%d" % i, 0) for i in range(4)]
                    n = len([i for i in idx if i != 0])
                    for k in range(n):
                        if idx[k] > 0:
                            out("poly 0", points([mesh[abs(idx[k]) - 1], mesh[abs(idx[(k + 1) % n]) - 1]]))
            elif t == "SPLINE" and v.control_point_count() == 0 and v.fit_point_count() == 2:
                # ezdxf cannot interpolate two points; CAD shows the segment.
                out("poly 0", points(Vec3(p) for p in v.fit_points))
            else:
                try:
                    p = ezpath.make_path(v)
                except TypeError:
                    continue
                closed = 1 if (t in ("CIRCLE",) or (t == "LWPOLYLINE" and v.closed)
                               or (t == "ELLIPSE" and abs(abs(v.dxf.end_param - v.dxf.start_param) - math.tau) < 1e-9)) else 0
                out("poly", closed, points(p.flattening(FLAT)))
            if t in ("LINE", "CIRCLE"):
                shown = ctx.resolve_color(v)  # "#rrggbb"
                out("color", int(shown[1:3], 16), int(shown[3:5], 16), int(shown[5:7], 16))
                out("linetype", ctx.resolve_linetype(v)[0], ctx.resolve_layer(v))
    out("count", count)


# Cases written in an older version in a code page of their own.
CODE_PAGES = {"blockcase1250": ("R2000", "cp1250")}


def main():
    case, path = sys.argv[1], sys.argv[2]
    version, encoding = CODE_PAGES.get(case, ("R2010", None))
    doc = ezdxf.new(version, setup=True)
    doc.header["$EXTMIN"] = (0, 0, 0)
    doc.header["$EXTMAX"] = (200, 200, 0)
    build(case, doc)
    doc.saveas(path, encoding=encoding)
    report(ezdxf.readfile(path, encoding=encoding))


main()

#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints JSON: audit counts, layers, the model-space inserts
with their extended data, and the model-space entities with their geometry in world coordinates
(an insert's as the entities of its block, which the writer places at the origin), for the
host's DXF writer tests."""
import json
import math
import sys

# ezdxf looks for matplotlib on import (for its drawing add-on); reading needs none of it, and a
# broken matplotlib must not fail the reading.
sys.modules["matplotlib"] = None
import ezdxf  # noqa: E402
from ezdxf.math import Vec3  # noqa: E402


def wcs(entity, point):
    return list(entity.ocs().to_wcs(Vec3(point)))


def arc_point(entity, center, radius, degrees):
    a = math.radians(degrees)
    return wcs(entity, Vec3(center) + Vec3(math.cos(a) * radius, math.sin(a) * radius, 0.0))


def describe(e):
    d = {
        "type": e.dxftype(),
        "handle": e.dxf.handle,
        "owner": e.dxf.owner,
        "layer": e.dxf.layer,
        "color": e.dxf.get("color", 256),
        "lineweight": e.dxf.get("lineweight", -1),
    }
    t = e.dxftype()
    if t == "LWPOLYLINE":
        z = e.dxf.get("elevation", 0.0)
        d["closed"] = bool(e.closed)
        d["points"] = [wcs(e, (x, y, z)) for x, y in e.get_points("xy")]
    elif t == "POLYLINE" and e.is_poly_face_mesh:
        # Faces as their corners' 1-based vertex numbers, negative where the edge is hidden.
        d["polyface"] = True
        d["points"] = [list(v.dxf.location) for v in e.vertices if not v.is_face_record]
        d["faces"] = [[v.dxf.get(k) for k in ("vtx0", "vtx1", "vtx2", "vtx3") if v.dxf.get(k, 0) != 0]
                      for v in e.vertices if v.is_face_record]
        d["counts"] = [e.dxf.m_count, e.dxf.n_count]
        d["vertex_owners"] = [v.dxf.owner for v in e.vertices]
    elif t == "POLYLINE":
        d["closed"] = bool(e.is_closed)
        d["points"] = [list(v.dxf.location) for v in e.vertices]
        d["vertex_owners"] = [v.dxf.owner for v in e.vertices]
        d["vertex_handles"] = [v.dxf.handle for v in e.vertices]
    elif t == "LINE":
        d["points"] = [list(e.dxf.start), list(e.dxf.end)]
    elif t == "POINT":
        d["points"] = [list(e.dxf.location)]
    elif t in ("ARC", "CIRCLE"):
        c = e.dxf.center
        r = e.dxf.radius
        d["center"] = wcs(e, c)
        d["radius"] = r
        d["extrusion"] = list(e.dxf.get("extrusion", (0, 0, 1)))
        if t == "ARC":
            s, f = e.dxf.start_angle, e.dxf.end_angle
            span = (f - s) % 360.0
            d["start"] = arc_point(e, c, r, s)
            d["mid"] = arc_point(e, c, r, s + span / 2.0)
            d["end"] = arc_point(e, c, r, f)
    elif t == "TEXT":
        # A reader of R2000 files turns \U+XXXX back into the character.
        d["text"] = ezdxf.decode_dxf_unicode(e.dxf.text)
        d["insert"] = wcs(e, e.dxf.insert)
        d["height"] = e.dxf.height
        d["width"] = e.dxf.get("width", 1.0)
        d["oblique"] = e.dxf.get("oblique", 0.0)
        a = math.radians(e.dxf.get("rotation", 0.0))
        d["direction"] = list(e.ocs().to_wcs(Vec3(math.cos(a), math.sin(a), 0.0)))
        d["extrusion"] = list(e.dxf.get("extrusion", (0, 0, 1)))
        d["generation_flags"] = e.dxf.get("text_generation_flag", 0)
    elif t == "3DFACE":
        d["points"] = [list(p) for p in e.wcs_vertices(close=False)]
        d["invisible"] = e.dxf.get("invisible", 0)
    return d


def insert(doc, e):
    block = doc.blocks.get(e.dxf.name)
    return {
        "handle": e.dxf.handle,
        "name": e.dxf.name,
        "layer": e.dxf.layer,
        "insert": list(e.dxf.insert),
        "xdata": {app: [tag.value for tag in e.get_xdata(app)] for app in (e.xdata.data if e.xdata else {})},
        "block_record": block.block_record_handle if block is not None else None,
        "count": len(block) if block is not None else -1,
    }


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    msp = doc.modelspace()
    entities = []
    for e in msp:
        if e.dxftype() == "INSERT":
            for inner in doc.blocks.get(e.dxf.name) or []:
                entities.append(dict(describe(inner), block=e.dxf.name))
        else:
            entities.append(describe(e))
    out = {
        "version": doc.dxfversion,
        "insunits": doc.header.get("$INSUNITS"),
        "measurement": doc.header.get("$MEASUREMENT"),
        "lunits": doc.header.get("$LUNITS"),
        "luprec": doc.header.get("$LUPREC"),
        "audit_errors": len(auditor.errors),
        "audit_messages": [str(m.message) for m in auditor.errors],
        "audit_fixes": len(auditor.fixes),
        "modelspace_handle": msp.block_record_handle,
        "layers": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
        "appids": [a.dxf.name for a in doc.appids],
        "inserts": [insert(doc, e) for e in msp if e.dxftype() == "INSERT"],
        "entities": entities,
    }
    print(json.dumps(out))


if __name__ == "__main__":
    main()

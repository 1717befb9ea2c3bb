#include "platform/text/cap_tessellation.h"

#include <GL/glu.h>

#include <deque>
#include <memory>
#include <utility>

namespace text {
namespace {

// GLU keeps pointers to each vertex's coordinates until the polygon ends,
// and hands the same pointer back as the vertex's data.
struct TessVertex {
  GLdouble xyz[3];
  uint32_t index;
};

struct Tessellation {
  std::deque<TessVertex> vertices;  // stable addresses
  CapTriangles cap;
  bool failed = false;

  TessVertex& Add(Point2 p) {
    vertices.push_back({{p.x, p.y, 0}, static_cast<uint32_t>(cap.points.size())});
    cap.points.push_back(p);
    return vertices.back();
  }
};

Tessellation& Of(void* data) { return *static_cast<Tessellation*>(data); }

void GLAPIENTRY OnVertex(void* vertex, void* data) {
  Of(data).cap.indices.push_back(static_cast<TessVertex*>(vertex)->index);
}

void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  *out = &Of(data).Add({coords[0], coords[1]});
}

void GLAPIENTRY OnError(GLenum, void* data) { Of(data).failed = true; }

// Having an edge-flag callback makes GLU give plain triangles only, never
// fans or strips.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

template <typename F>
_GLUfuncptr Callback(F* f) {
  return reinterpret_cast<_GLUfuncptr>(f);
}

double TwiceSignedArea(const Point2& a, const Point2& b, const Point2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

std::optional<CapTriangles> TessellateCap(const std::vector<Contour>& contours) {
  std::unique_ptr<GLUtesselator, void (*)(GLUtesselator*)> tess(gluNewTess(), gluDeleteTess);
  if (!tess) return std::nullopt;
  Tessellation t;
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess.get(), 0, 0, 1);
  gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, Callback(OnVertex));
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, Callback(OnCombine));
  gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, Callback(OnError));
  gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, Callback(OnEdgeFlag));

  gluTessBeginPolygon(tess.get(), &t);
  for (const Contour& contour : contours) {
    gluTessBeginContour(tess.get());
    for (const Point2& p : contour) {
      TessVertex& v = t.Add(p);
      gluTessVertex(tess.get(), v.xyz, &v);
    }
    gluTessEndContour(tess.get());
  }
  gluTessEndPolygon(tess.get());
  if (t.failed || t.cap.indices.size() % 3 != 0) return std::nullopt;

  // GLU's orientation follows the winding it found, and where contours
  // cross it can leave triangles of no area: drop those and turn the rest
  // counter-clockwise, whichever way the contours ran.
  const std::vector<uint32_t> found = std::move(t.cap.indices);
  std::vector<uint32_t>& kept = t.cap.indices;
  kept.clear();
  for (size_t i = 0; i < found.size(); i += 3) {
    const double area = TwiceSignedArea(t.cap.points[found[i]], t.cap.points[found[i + 1]], t.cap.points[found[i + 2]]);
    if (area > 0) kept.insert(kept.end(), {found[i], found[i + 1], found[i + 2]});
    if (area < 0) kept.insert(kept.end(), {found[i], found[i + 2], found[i + 1]});
  }
  return std::move(t.cap);
}

}  // namespace text

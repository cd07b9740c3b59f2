/*
 * Estimates from the raw bytes what a PNG or SVG would cost to decode, so that a picture over the
 * limits can be refused with a reason before any decoder runs. For a PNG, pngProblem reads the
 * size straight from the header. For an SVG, svgProblem asks svgCost, which walks the tags once
 * with a stack of inherited styles and lets shapeShare rate each drawn element as a fraction of
 * the picture. Those fractions become pixels only after rasterSize has fixed the raster. Tags,
 * attributes and values are views into the caller's text, which must stay alive during the call.
 */
#include "engine/data/picture_cost.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/data/data_limits.h"

namespace farm::data {

namespace {

std::uint32_t readBe32(const unsigned char* p) {
  // Each byte is widened before the shift, since a first byte of 128 or more shifted by 24 would
  // not fit an int. The bytes 0, 0, 1, 44 give 300.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The cap at 1e18 keeps the cast to long long in range for huge estimates. Adding 0.5 rounds to
// the nearest million: 16777216 is shown as 17.
std::string millions(double n) { return std::to_string(static_cast<long long>(std::min(n, 1e18) / 1e6 + 0.5)); }

std::string pixelsText(double pixels) { return millions(pixels) + " million pixels"; }

// ---- Reading the document, without building it ----

// Numbers in a run of SVG text, as strtod reads them ("1e3", "-.5"), with where each ends.
class Numbers {
 public:
  explicit Numbers(std::string_view text) : text_(text) {}
  // The next number before a letter, or none at a letter or the end.
  std::optional<double> next() {
    while (true) {
      skipSeparators();
      if (at_ >= text_.size() || atLetter()) return std::nullopt;
      // strtod needs a terminated string, which a view does not provide, so a piece is copied.
      // Copying at most 64 characters keeps the work per number constant; copying the whole rest
      // each time would make long paths quadratic.
      buffer_.assign(text_.substr(at_, std::min<std::size_t>(text_.size() - at_, 64)));
      char* end = nullptr;
      const double x = std::strtod(buffer_.c_str(), &end);
      if (end == buffer_.c_str()) {
        // Stepping over one character guarantees progress on text that is neither number,
        // separator nor letter.
        ++at_;  // not a number: skipped
        continue;
      }
      at_ += std::size_t(end - buffer_.c_str());
      ++count_;
      // A number too large for a double counts as 0 for the box but is still counted, so it still
      // adds to the coordinate total.
      return std::isfinite(x) ? x : 0.0;
    }
  }
  // A command letter, if one comes next.
  std::optional<char> letter() {
    skipSeparators();
    // The letter is consumed only when there is one; otherwise the position stays on the number,
    // and pathBox repeats its last command.
    if (atLetter()) return text_[at_++];
    return std::nullopt;
  }
  bool atLetter() const { return at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])); }
  bool done() const { return at_ >= text_.size(); }
  void skipSeparators() {
    while (at_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[at_])) || text_[at_] == ',')) ++at_;
  }
  std::size_t count() const { return count_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
  std::string buffer_;
};

struct Box {
  // The box starts inside out, so the first point added sets all four sides. With no point at all
  // the width and height are 0 and not minus infinity.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  double width() const { return x1 >= x0 ? x1 - x0 : 0.0; }
  double height() const { return y1 >= y0 ? y1 - y0 : 0.0; }
};

// Where the pen is in a path, and where its figure began (a close goes back there).
struct Pen {
  double x = 0, y = 0, startX = 0, startY = 0;
};

// A command's arguments; none when a letter or the end comes before it has them all.
std::optional<std::array<double, 7>> arguments(Numbers& in, int count) {
  // Seven slots fit the longest command, the arc; shorter commands leave the rest at 0. Numbers
  // read before a command turns out incomplete stay consumed.
  std::array<double, 7> a{};
  for (int i = 0; i < count; ++i) {
    const auto n = in.next();
    if (!n) return std::nullopt;
    a[std::size_t(i)] = *n;
  }
  return a;
}

// One command with its `count` arguments: the pen moves, and the points it passes go into the box.
void drawStep(char upper, bool relative, int count, const std::array<double, 7>& a, Pen& pen, Box& box) {
  // The origin is taken once, before the pen moves, because all pairs of a relative command count
  // from where the command began. With the pen at (10, 10), "c 0 5 5 10 10 10" adds the control
  // points (10, 15) and (15, 20) and leaves the pen at (20, 20).
  const double ox = relative ? pen.x : 0, oy = relative ? pen.y : 0;
  if (upper == 'H') {
    pen.x = ox + a[0];
  } else if (upper == 'V') {
    pen.y = oy + a[0];
  } else if (upper == 'A') {
    pen.x = ox + a[5], pen.y = oy + a[6];
    box.add(pen.x - std::abs(a[0]), pen.y - std::abs(a[1]));
    box.add(pen.x + std::abs(a[0]), pen.y + std::abs(a[1]));
  } else {
    const int pairs = count / 2;
    for (int i = 0; i + 1 < pairs; ++i) box.add(ox + a[std::size_t(2 * i)], oy + a[std::size_t(2 * i + 1)]);
    pen.x = ox + a[std::size_t(2 * pairs - 2)], pen.y = oy + a[std::size_t(2 * pairs - 1)];
  }
  box.add(pen.x, pen.y);
}

// A path's box from its points and control points (a curve stays inside them), relative
// commands followed from the current point; an arc by its end and radii.
Box pathBox(std::string_view d, std::size_t& numbers) {
  static constexpr std::string_view kCommands = "MLTHVCSQA";
  // Entry for entry the argument counts of kCommands: the two must keep the same order, as one
  // index serves both.
  static constexpr std::array<int, 9> kArguments{2, 2, 2, 1, 1, 6, 4, 4, 7};
  Numbers in(d);
  Box box;
  Pen pen;
  char command = 'M';
  // Every turn takes a letter or a number, or reaches the end, and that is what ends the loop on
  // malformed paths. Without a new letter the previous command is used again, as SVG allows.
  while (!in.done()) {
    if (auto c = in.letter()) command = *c;
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const char upper = char(std::toupper(static_cast<unsigned char>(command)));
    if (upper == 'Z') {
      pen.x = pen.startX, pen.y = pen.startY;
      in.skipSeparators();
      if (!in.atLetter() && !in.done()) in.next();  // a stray number after Z: skipped
      continue;
    }
    const auto which = kCommands.find(upper);
    // An unknown command gives up its numbers one per turn until a letter follows.
    if (which == std::string_view::npos) {
      in.next();
      continue;
    }
    const auto a = arguments(in, kArguments[which]);
    if (!a) continue;
    drawStep(upper, relative, kArguments[which], *a, pen, box);
    // Only the first pair after M starts a figure. Were the command left as M, every further pair
    // would move the start, and a later Z would send the pen to the wrong place.
    if (upper == 'M') {
      pen.startX = pen.x, pen.startY = pen.y;
      command = relative ? 'l' : 'L';  // further pairs are lines
    }
  }
  numbers += in.count();
  return box;
}

Box pointsBox(std::string_view points, std::size_t& numbers) {
  Numbers in(points);
  Box box;
  while (true) {
    const auto px = in.next();
    const auto py = px ? in.next() : std::nullopt;
    // A last x without its y is dropped from the box, though it is included in the count.
    if (!py) break;
    box.add(*px, *py);
  }
  numbers += in.count();
  return box;
}

// A length as SVG writes it ("12", "12px", "1e3", "50%"); `whole` stands for 100%.
double length(std::string_view text, double whole) {
  // Copied for the terminator strtod needs; a length has no use for more than 64 characters.
  std::string s(text.substr(0, std::min<std::size_t>(text.size(), 64)));
  char* end = nullptr;
  const double x = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || !std::isfinite(x)) return 0.0;
  const std::string_view unit(end);
  // With a whole of 200, "50%" gives 100; "72pt" gives 96 through the table below. A unit not
  // listed, px among them, leaves the number as it is.
  if (unit.starts_with("%")) return x / 100.0 * whole;
  static constexpr std::array<std::pair<std::string_view, double>, 6> kUnits{
      {{"pt", 96.0 / 72.0}, {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0}, {"em", 16.0}}};
  for (const auto& [name, factor] : kUnits)
    if (unit.starts_with(name)) return x * factor;
  return x;
}

// How much a transform list scales areas: the product of its parts' determinants.
double areaScale(std::string_view transform) {
  double scale = 1.0;
  std::size_t at = 0;
  while (at < transform.size()) {
    const auto open = transform.find('(', at), close = transform.find(')', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) break;
    std::string_view name = transform.substr(at, open - at);
    while (!name.empty() && !std::isalpha(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    Numbers in(transform.substr(open + 1, close - open - 1));
    std::vector<double> args;
    for (auto n = in.next(); n && args.size() < 6; n = in.next()) args.push_back(*n);
    // Only matrix and scale change areas; translate, rotate and skew have a determinant of 1 and
    // need no case. "translate(5,5) scale(2)" gives 4, because one argument scales both axes, and
    // "scale(2,3)" gives 6.
    if (name.starts_with("matrix") && args.size() == 6)
      scale *= std::abs(args[0] * args[3] - args[1] * args[2]);
    else if (name.starts_with("scale") && !args.empty())
      scale *= std::abs(args[0] * (args.size() > 1 ? args[1] : args[0]));
    at = close + 1;
  }
  // An overflowing product becomes a huge but finite factor, so the shape counts as large.
  return std::isfinite(scale) ? scale : 1e30;
}

struct Attribute {
  std::string_view name;
  std::string_view value;
};

// The attributes of one tag, from just after its name to its '>'.
std::vector<Attribute> attributesOf(std::string_view tag) {
  std::vector<Attribute> out;
  std::size_t at = 0;
  while (at < tag.size()) {
    while (at < tag.size() && (std::isspace(static_cast<unsigned char>(tag[at])) || tag[at] == '/')) ++at;
    const std::size_t nameStart = at;
    while (at < tag.size() && tag[at] != '=' && !std::isspace(static_cast<unsigned char>(tag[at])) && tag[at] != '/')
      ++at;
    const std::string_view name = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at]))) ++at;
    // A name without '=' has no value and is left out.
    if (at >= tag.size() || tag[at] != '=') {
      if (at == nameStart) ++at;
      continue;
    }
    ++at;
    while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at]))) ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) continue;
    const char quote = tag[at++];
    const auto end = tag.find(quote, at);
    // A value whose closing quote is missing runs to the end of the tag, so it is still weighed.
    const std::size_t stop = end == std::string_view::npos ? tag.size() : end;
    out.push_back({name, tag.substr(at, stop - at)});
    at = stop + 1;
  }
  return out;
}

// A property given as an attribute or inside style="...", the style winning.
std::optional<std::string_view> property(const std::vector<Attribute>& attributes, std::string_view name) {
  std::optional<std::string_view> found;
  for (const auto& a : attributes) {
    if (a.name == name) found = a.value;
    if (a.name != "style") continue;
    for (std::size_t at = a.value.find(name); at != std::string_view::npos; at = a.value.find(name, at + 1)) {
      // The name must start a declaration and be followed by a colon. This way "width" does not
      // match inside "stroke-width:3", where a hyphen precedes it, and "stroke" does not match
      // there either, since a hyphen follows.
      const bool starts = at == 0 || a.value[at - 1] == ';' ||
                          std::isspace(static_cast<unsigned char>(a.value[at - 1]));
      std::size_t colon = at + name.size();
      while (colon < a.value.size() && std::isspace(static_cast<unsigned char>(a.value[colon]))) ++colon;
      if (!starts || colon >= a.value.size() || a.value[colon] != ':') continue;
      std::string_view v = a.value.substr(colon + 1);
      v = v.substr(0, std::min(v.find(';'), v.size()));
      while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
      found = v;
    }
  }
  return found;
}

double number(const std::vector<Attribute>& attributes, std::string_view name, double whole = 0.0) {
  const auto v = property(attributes, name);
  return v ? length(*v, whole) : 0.0;
}

// What a group hands its children.
struct Inherited {
  double areaScale = 1.0;
  bool stroked = false;
  double strokeWidth = 1.0;
};

constexpr std::array<std::string_view, 7> kShapes{"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};

struct Document {
  double viewWidth = 0, viewHeight = 0;  // user units the raster spans
  double width = 0, height = 0;          // the picture's own size, as SDL_image sizes the raster
};

Document documentOf(const std::vector<Attribute>& svg) {
  Document doc;
  if (const auto box = property(svg, "viewBox")) {
    Numbers in(*box);  // "x y width height"
    std::array<double, 4> v{};
    // Missing numbers become 0, which the fallbacks below treat as no size given.
    for (double& x : v) x = in.next().value_or(0.0);
    doc.viewWidth = std::abs(v[2]), doc.viewHeight = std::abs(v[3]);
  }
  doc.width = number(svg, "width", doc.viewWidth);
  doc.height = number(svg, "height", doc.viewHeight);
  // The two sizes stand in for each other: a viewBox of "0 0 100 50" without width and height
  // gives a 100 by 50 picture, and a picture with a size but no viewBox spans its own size. If
  // both are missing, all four stay 0 and rasterSize and shapeShare handle it.
  if (doc.width <= 0) doc.width = doc.viewWidth;
  if (doc.height <= 0) doc.height = doc.viewHeight;
  if (doc.viewWidth <= 0 || doc.viewHeight <= 0) doc.viewWidth = doc.width, doc.viewHeight = doc.height;
  return doc;
}

// The raster IMG_LoadSizedSVG_RW makes: the picture's own size scaled to the box.
void rasterSize(const Document& doc, int boxWidth, int boxHeight, SvgCost& cost) {
  double w = doc.width, h = doc.height;
  if (w <= 0 || h <= 0) w = h = std::max(1, std::max(boxWidth, boxHeight));  // sized by its shapes: the whole box
  double scale = 1.0;
  // The smaller ratio keeps the proportions and fits both sides: a 200 by 100 picture in a 100 by
  // 100 box gets 0.5 and becomes 100 by 50. A box side of 0 or less sets no limit, and with
  // neither side given the picture keeps its own size.
  if (boxWidth > 0 && boxHeight > 0)
    scale = std::min(boxWidth / w, boxHeight / h);
  else if (boxWidth > 0)
    scale = boxWidth / w;
  else if (boxHeight > 0)
    scale = boxHeight / h;
  // The clamp has to come before the cast, because converting a double beyond the int range is
  // undefined.
  const auto side = [](double x) { return int(std::clamp(std::ceil(x), 0.0, 1e9)); };
  cost.width = side(w * scale), cost.height = side(h * scale);
}

// One drawn element's share of the raster: its box (fill) and its box grown by the
// stroke, over the area the raster spans, each at most the whole.
double shapeShare(std::string_view name, const std::vector<Attribute>& a, const Inherited& style, const Document& doc,
                  SvgCost& cost) {
  Box box;
  const std::size_t numbersBefore = cost.pathNumbers;
  if (name == "path") {
    if (const auto d = property(a, "d")) box = pathBox(*d, cost.pathNumbers);
  } else if (name == "polyline" || name == "polygon") {
    if (const auto p = property(a, "points")) box = pointsBox(*p, cost.pathNumbers);
  } else if (name == "rect") {
    // Only width and height enter the estimate, so the shape's x and y are not read and the box
    // simply starts at the origin.
    box.add(0, 0), box.add(number(a, "width", doc.viewWidth), number(a, "height", doc.viewHeight));
  } else if (name == "circle") {
    const double r = std::abs(number(a, "r", doc.viewWidth));
    box.add(-r, -r), box.add(r, r);
  } else if (name == "ellipse") {
    const double rx = std::abs(number(a, "rx", doc.viewWidth)), ry = std::abs(number(a, "ry", doc.viewHeight));
    box.add(-rx, -ry), box.add(rx, ry);
  } else if (name == "line") {
    box.add(number(a, "x1", doc.viewWidth), number(a, "y1", doc.viewHeight));
    box.add(number(a, "x2", doc.viewWidth), number(a, "y2", doc.viewHeight));
  }
  // The difference is what this element alone added, two numbers to a point; for shapes other than
  // paths and point lists it is 0. Squaring per element matters: two paths of 100 points give
  // 20000, one of 200 gives 40000.
  const double points = double(cost.pathNumbers - numbersBefore) / 2;
  cost.crossings += points * points;  // times the raster's rows, once they are known
  const double viewArea = doc.viewWidth * doc.viewHeight;
  // Without a usable view area there is nothing to compare with, so the shape counts as covering
  // the whole picture. Written with a negation so that NaN takes this way too.
  if (!(viewArea > 0)) return 1.0;
  // In a 100 by 100 view a 50 by 20 box has a share of 0.1, which on a 200 by 200 raster is 4000
  // pixels. The stroke is a second pass with its own cap, so one element can reach 2.0.
  auto share = [&](double w, double h) { return std::min(1.0, w * h * style.areaScale / viewArea); };
  double total = share(box.width(), box.height());
  if (style.stroked) {
    const double s = style.strokeWidth;
    total += share(box.width() + s, box.height() + s);
  }
  return total;
}

// A tag's name and attributes; false at the end of the text.
struct Tag {
  std::string_view name;
  std::string_view body;  // after the name, to the '>'
  bool closing = false;
  bool selfClosing = false;
};

bool nextTag(std::string_view text, std::size_t& at, Tag& tag) {
  while (true) {
    at = text.find('<', at);
    if (at == std::string_view::npos) return false;
    // Comments are handled before the search for '>', since they may contain that character or
    // whole tags that are never drawn. An unclosed comment swallows the rest of the text.
    if (text.substr(at, 4) == "<!--") {
      const auto end = text.find("-->", at + 4);
      at = end == std::string_view::npos ? text.size() : end + 3;
      continue;
    }
    const auto end = text.find('>', at);
    if (end == std::string_view::npos) return false;
    std::string_view inside = text.substr(at + 1, end - at - 1);
    at = end + 1;
    if (inside.empty() || inside.front() == '!' || inside.front() == '?') continue;
    tag.closing = inside.front() == '/';
    if (tag.closing) inside.remove_prefix(1);
    // The slash stays at the end of the body, where attributesOf skips it like a blank.
    tag.selfClosing = !inside.empty() && inside.back() == '/';
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && !std::isspace(static_cast<unsigned char>(inside[nameEnd])) &&
           inside[nameEnd] != '/')
      ++nameEnd;
    tag.name = inside.substr(0, nameEnd);
    // Drops a namespace prefix, so "svg:path" is counted as "path".
    if (const auto colon = tag.name.find(':'); colon != std::string_view::npos) tag.name.remove_prefix(colon + 1);
    tag.body = inside.substr(nameEnd);
    return true;
  }
}

Inherited inherit(const Inherited& parent, const std::vector<Attribute>& a) {
  Inherited style = parent;
  // Factors multiply down the tree: scale(2) inside scale(3) gives 4 times 9, or 36. The cap on
  // the next step keeps the product finite however deep the groups nest.
  if (const auto t = property(a, "transform")) style.areaScale *= areaScale(*t);
  style.areaScale = std::min(style.areaScale, 1e30);
  if (const auto stroke = property(a, "stroke")) style.stroked = *stroke != "none" && *stroke != "transparent";
  if (const auto width = property(a, "stroke-width"))
    style.strokeWidth = std::abs(length(*width, 0.0)) * std::sqrt(style.areaScale);
  return style;
}

}  // namespace

std::string pngProblem(std::string_view bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 8 || std::memcmp(p, kSignature, 8) != 0) return "is not a PNG or SVG picture";
  // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
  // name, then 4 each for width and height.
  if (bytes.size() < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return "is a PNG without its header";
  // Kept as doubles so the product cannot wrap: 65536 by 65536 would be 0 in 32 bits and slip
  // under the limit.
  const double width = readBe32(p + 16), height = readBe32(p + 20);
  if (width < 1 || height < 1) return "is a PNG of no pixels";
  if (width * height > double(kMaxPicturePixels))
    return "is a PNG of " + pixelsText(width * height) + " (at most " + pixelsText(double(kMaxPicturePixels)) + ")";
  return "";
}

SvgCost svgCost(std::string_view svg, int width, int height) {
  SvgCost cost;
  Document doc;
  std::vector<Inherited> open{Inherited{}};
  std::vector<double> shares;  // of every drawn element, summed once the raster's size is known
  bool sized = false;
  Tag tag;
  for (std::size_t at = 0; nextTag(svg, at, tag);) {
    if (tag.closing) {
      // The first entry is never popped, so open.back() stays valid even when the text has more
      // closing tags than opening ones.
      if (open.size() > 1) open.pop_back();
      continue;
    }
    const std::vector<Attribute> attributes = attributesOf(tag.body);
    // Only the first svg tag sets the size; one nested deeper is treated like a group.
    if (tag.name == "svg" && !sized) {
      doc = documentOf(attributes);
      sized = true;
    }
    const Inherited style = inherit(open.back(), attributes);
    if (std::find(kShapes.begin(), kShapes.end(), tag.name) != kShapes.end()) {
      ++cost.shapes;
      shares.push_back(shapeShare(tag.name, attributes, style, doc, cost));
      // The totals are incomplete after this break, but the count that caused it is already over
      // its limit, which is enough for svgProblem to refuse the file.
      if (cost.shapes > kMaxSvgShapes || cost.pathNumbers > kMaxSvgPathNumbers) break;  // refused anyway
    }
    // Every element that expects a closing tag is pushed, drawn shapes included, so that each
    // closing tag removes its own entry.
    if (!tag.selfClosing) open.push_back(style);
  }
  rasterSize(doc, width, height, cost);
  const double pixels = double(cost.width) * double(cost.height);
  for (double share : shares) cost.fill += share * pixels;
  cost.crossings *= cost.height;
  return cost;
}

std::string svgProblem(std::string_view svg, int width, int height) {
  // Tested before svgCost so that the walk over the text is itself bounded.
  if (svg.size() > kMaxSvgFileBytes) return "is an SVG larger than " + std::to_string(kMaxSvgFileBytes >> 10) + " KB";
  const SvgCost cost = svgCost(svg, width, height);
  const double pixels = double(cost.width) * double(cost.height);
  if (pixels > double(kMaxPicturePixels))
    return "is an SVG of " + pixelsText(pixels) + " at this size (at most " + pixelsText(double(kMaxPicturePixels)) +
           ")";
  if (cost.shapes > kMaxSvgShapes) return "is an SVG of more than " + std::to_string(kMaxSvgShapes) + " shapes";
  if (cost.pathNumbers > kMaxSvgPathNumbers)
    return "is an SVG of more than " + std::to_string(kMaxSvgPathNumbers) + " coordinates";
  // A single path of 1000 points on 2000 rows gives 1000 times 1000 times 2000, exactly the limit
  // of 2e9, and still passes.
  if (cost.crossings > kMaxSvgCrossings)
    return "is an SVG too costly to draw at this size: its paths take " + millions(cost.crossings) +
           " million steps (at most " + millions(kMaxSvgCrossings) + " million)";
  // On a raster of 4096 by 4096, eleven unstroked shapes that fill the picture come to about 185
  // million pixels and pass; a twelfth brings about 201 million and is refused.
  if (cost.fill > kMaxSvgFill)
    return "is an SVG too costly to draw at this size: its shapes cover " + pixelsText(cost.fill) + " (at most " +
           pixelsText(kMaxSvgFill) + ")";
  return "";
}

}  // namespace farm::data

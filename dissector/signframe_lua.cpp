/*
 * Builds the source of a Wireshark Lua dissector as one string. A fixed head declares the protocol
 * and its general fields. The protocol tables are then written out as Lua: one ProtoField per
 * distinct layout field, a command_names map and the layouts list. A fixed body follows that
 * dissects frames using those tables. Quoted, FieldKind and ProtoFieldOf turn each DataField into
 * Lua text, and SignframeLua fixes the order: the body refers to F, command_names and layouts by
 * name, so they are emitted above it.
 */
#include "dissector/signframe_lua.h"

#include <set>
#include <sstream>

#include "protocol/data_layouts.h"

namespace dissector {
namespace {

using protocol::DataField;
using protocol::DataLayout;
using protocol::FieldShow;

// A Lua string literal: quotes and backslashes escaped, other bytes as they are.
std::string Quoted(std::string_view text)
{
    // Only '"' and '\\' get a backslash and every other byte is copied unchanged, e.g. a"b becomes
    // "a\"b".
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Decides how the Lua body decodes a field. BCD counts only as a single byte, and integer shows
// only for widths 1 to 4. Everything else becomes raw bytes, including the widths -1 and -2 that
// the body treats as "rest of the data" and "width from another field".
std::string FieldKind(const DataField& field)
{
    switch (field.show) {
        case FieldShow::Text:
            return "text";
        case FieldShow::Bytes:
            return "bytes";
        case FieldShow::Bcd:
            return field.width == 1 ? "bcd" : "bytes";
        default:
            return field.width >= 1 && field.width <= 4 ? "uint" : "bytes";
    }
}

// Text and bytes fields take no base. A BCD byte is declared uint8 in decimal, because the body
// passes in the converted value. Integers become uintN with N = 8 × width (width 2 gives uint16),
// plus a Lua value-name table when the field has names, e.g. {[1]="On", }.
std::string ProtoFieldOf(const DataField& field, const std::string& abbrev)
{
    const std::string kind = FieldKind(field);
    const std::string name = Quoted(field.label);
    if (kind == "text") return "ProtoField.string(" + Quoted(abbrev) + ", " + name + ")";
    if (kind == "bytes") return "ProtoField.bytes(" + Quoted(abbrev) + ", " + name + ")";
    if (kind == "bcd") return "ProtoField.uint8(" + Quoted(abbrev) + ", " + name + ", base.DEC)";
    // Without value names the argument stays the Lua nil.
    std::string names = "nil";
    if (!field.names.empty()) {
        names = "{";
        for (const protocol::ValueName& value : field.names)
            names += "[" + std::to_string(value.value) + "]=" + Quoted(value.name) + ", ";
        names += "}";
    }
    // Any show other than Decimal that reaches here is displayed in hex.
    const char* base = field.show == FieldShow::Decimal ? "base.DEC" : "base.HEX";
    return "ProtoField.uint" + std::to_string(8 * field.width) + "(" + Quoted(abbrev) + ", " + name + ", " +
           base + ", " + names + ")";
}

// The fixed fields that every frame has; the layout fields are added to the same table F after it.
constexpr std::string_view kHead =
    R"lua(-- signframe: the frames of the K77T05 LED sign controllers, for Wireshark and tshark.
-- Written by generate_signframe from the sign tools' own tables; changes go there.
local signframe = Proto("signframe", "LED sign frame")
local F = {}
F.id = ProtoField.uint16("signframe.id", "Sign id", base.DEC)
F.length = ProtoField.uint16("signframe.length", "Length", base.DEC)
F.command = ProtoField.string("signframe.command", "Command")
F.data = ProtoField.bytes("signframe.data", "Data")
F.check = ProtoField.uint16("signframe.check", "Check", base.HEX)
F.check_ok = ProtoField.bool("signframe.check_ok", "Check good")
F.status = ProtoField.uint8("signframe.status", "Status", base.HEX)
F.direction = ProtoField.string("signframe.direction", "Direction")
F.response_to = ProtoField.framenum("signframe.response_to", "Response to the request in frame", base.NONE, frametype.REQUEST)
F.response_in = ProtoField.framenum("signframe.response_in", "Reply in frame", base.NONE, frametype.RESPONSE)
F.time = ProtoField.relative_time("signframe.time", "Time since the request")
F.escapes = ProtoField.uint16("signframe.escapes", "Escaped bytes", base.DEC)
F.outside = ProtoField.bytes("signframe.outside", "Bytes outside a frame")
)lua";

// A frame is 7E 01, a 2-byte id, a 2-byte length counting the 4 command letters plus the data,
// then the data (a reply's first data byte is its status), a 2-byte check and two closing bytes.
// The check is 0x5AA5 plus every byte from the id to the data's end, modulo 65536, and FFFF is
// accepted unchecked. With length 4 and no data the check sits at offset 10, so the shortest whole
// frame is 14 bytes. Each reply pairs with the last unanswered request on its link (TCP stream or
// USER0 interface), keyed "frame:offset" so pairings survive later passes.
constexpr std::string_view kBody = R"lua(
local fields = {}
for _, field in pairs(F) do fields[#fields + 1] = field end
signframe.fields = fields

local E = {
  bad_check = ProtoExpert.new("signframe.bad_check", "Wrong FrameCheckSum", expert.group.CHECKSUM, expert.severity.WARN),
  escaped = ProtoExpert.new("signframe.escaped", "Escaped bytes undone", expert.group.SEQUENCE, expert.severity.NOTE),
  short = ProtoExpert.new("signframe.short", "Frame shorter than its length", expert.group.MALFORMED, expert.severity.ERROR),
}
signframe.experts = { E.bad_check, E.escaped, E.short }

local signframe_port = 2015
-- Only what pinfo carries is read: a first pass without a tree (tshark -2) fills no
-- field extractor.
local P2P_DIR_RECV = 1

local requests = {}  -- link -> the unanswered request {frame, time}
local answered = {}  -- "frame:offset" of a reply -> its request
local replies = {}   -- "frame:offset" of a request -> the frame of its reply (seen on a second pass)
local last_fresh = 0  -- the highest frame dissected for the first time
-- A USER0 capture pairs within each interface (link). Its interface is a field, which a
-- pass without a tree does not see: such a pass pairs across the whole capture, and
-- the next pass in order (tshark -2's second) pairs those frames again by interface.
local interface_id = Field.new("frame.interface_id")
local blind = {}      -- "frame:offset" -> paired without its interface
local repaired = 0    -- the highest frame paired again in this pass

-- What the first pass learnt stays for the second (tshark -2 runs init between them);
-- a capture read anew starts again at a lower frame number, and forgets it.
local function forget_if_new_capture(pinfo)
  if pinfo.visited then return end
  if pinfo.number < last_fresh then
    answered = {}
    replies = {}
    blind = {}
  end
  last_fresh = pinfo.number
end
local hosts = {}     -- TCP stream -> "address:port" of the side that sent the first frame

local function pick_layout(command, reply, first)
  local fallback = nil
  for _, layout in ipairs(layouts) do
    if layout.command == command and layout.reply == reply then
      if #layout.first == 0 then
        fallback = fallback or layout
      else
        for _, value in ipairs(layout.first) do
          if value == first then return layout end
        end
      end
    end
  end
  return fallback
end

local function add_data_fields(tree, u, layout, from, to)
  local values = {}
  local pos = from
  for _, f in ipairs(layout.fields) do
    local width = f.width
    if width == -1 then width = to - pos end
    if width == -2 then width = values[f.from] or 0 end
    if width < 0 or pos + width > to then break end
    if width > 0 then
      local range = u(pos, width)
      if f.kind == "uint" then
        values[f.key] = range:uint()
        tree:add(f.field, range)
      elseif f.kind == "bcd" then
        local v = range:uint()
        tree:add(f.field, range, math.floor(v / 16) * 10 + v % 16)
      elseif f.kind == "text" then
        local raw = range:raw()
        local zero = string.find(raw, "\0", 1, true)
        local length = zero and zero - 1 or width
        if length > 0 then
          tree:add_packet_field(f.field, u(pos, length), ENC_GB18030 or ENC_ASCII)
        else
          tree:add(f.field, range, "")
        end
      else
        tree:add(f.field, range)
      end
    end
    pos = pos + width
  end
end

-- Undoes the escapes between the markers: 7D 01 is 7D, 7D and any other byte 7E.
local function unescape(wire)
  local raw = wire:raw()
  local n = #raw
  local out = { string.format("%02X%02X", raw:byte(1), raw:byte(2)) }
  local escapes = 0
  local i = 3
  while i <= n - 2 do
    local b = raw:byte(i)
    if b == 0x7D and i + 1 <= n - 2 then
      out[#out + 1] = raw:byte(i + 1) == 0x01 and "7D" or "7E"
      escapes = escapes + 1
      i = i + 2
    else
      out[#out + 1] = string.format("%02X", b)
      i = i + 1
    end
  end
  out[#out + 1] = string.format("%02X%02X", raw:byte(n - 1), raw:byte(n))
  return table.concat(out), escapes
end

local function dissect_frame(wire, pinfo, tree, reply, link, key, unseen_link)
  local hex, escapes = unescape(wire)
  local u = wire
  if escapes > 0 then u = ByteArray.new(hex):tvb("Unescaped frame") end
  local n = u:len()
  local item = tree:add(signframe, wire())
  item:add(F.direction, reply and "reply" or "request")
  if escapes > 0 then
    item:add(F.escapes, escapes):set_generated()
    item:add_proto_expert_info(E.escaped, escapes .. " escaped byte(s) undone")
  end
  if n < 14 then
    item:add_proto_expert_info(E.short)
    item:add(F.data, u())
    return "short frame"
  end
  local length = u(4, 2):uint()
  local command = u(6, 4):string()
  item:add(F.id, u(2, 2))
  item:add(F.length, u(4, 2))
  local data_end = 6 + length
  if length < 4 or data_end + 4 > n then
    item:add(F.command, u(6, 4)):append_text(" (" .. (command_names[command] or "unknown command") .. ")")
    item:add_proto_expert_info(E.short)
    return command .. " (short)"
  end
  item:add(F.command, u(6, 4)):append_text(" (" .. (command_names[command] or "unknown command") .. ")")
  item:append_text(", " .. command .. (reply and " reply" or " request"))
  if length > 4 then
    local data = item:add(F.data, u(10, length - 4))
    if reply then item:add(F.status, u(10, 1)) end
    local first = u(10, 1):uint()
    local layout = pick_layout(command, reply, first)
    if layout then add_data_fields(data, u, layout, reply and 11 or 10, data_end) end
  end
  local check = u(data_end, 2):uint()
  local sum = 0x5AA5
  for i = 2, data_end - 1 do sum = (sum + u(i, 1):uint()) % 65536 end
  local check_item = item:add(F.check, u(data_end, 2))
  local good = check == 0xFFFF or check == sum
  if check == 0xFFFF then check_item:append_text(" (not checked)") end
  item:add(F.check_ok, u(data_end, 2), good):set_generated()
  if not good then
    check_item:add_proto_expert_info(E.bad_check, string.format("Wrong FrameCheckSum: %04X, expected %04X", check, sum))
  end

  forget_if_new_capture(pinfo)
  local again = pinfo.visited and blind[key] and not unseen_link and pinfo.number > repaired
  if not pinfo.visited or again then
    if again then
      repaired = pinfo.number
      blind[key] = nil
      if reply and answered[key] then replies[answered[key].key] = nil end
    elseif unseen_link then
      blind[key] = true
    end
    if reply then
      answered[key] = requests[link]
      if requests[link] then replies[requests[link].key] = pinfo.number end
      requests[link] = nil
    else
      requests[link] = { frame = pinfo.number, time = pinfo.rel_ts, key = key }
    end
  end
  if not reply and replies[key] then item:add(F.response_in, replies[key]):set_generated() end
  local request = reply and answered[key]
  if request then
    item:add(F.response_to, request.frame):set_generated()
    local d = pinfo.rel_ts - request.time
    local secs = math.floor(d)
    item:add(F.time, NSTime.new(secs, math.floor((d - secs) * 1e9 + 0.5))):set_generated()
  end
  local info = command .. (reply and " reply" or " request")
  if reply and length > 4 then info = info .. string.format(" status %02X", u(10, 1):uint()) end
  if not good then info = info .. " [wrong check]" end
  return info
end

local function set_columns(pinfo, infos)
  pinfo.cols.protocol = "signframe"
  pinfo.cols.info = table.concat(infos, "; ")
end

-- The frames of one USER0 packet (the captures of the sign tools): one frame, its
-- direction in the packet's flags (outbound: towards the sign).
local function dissect_user0(tvb, pinfo, tree)
  local reply = pinfo.p2p_dir == P2P_DIR_RECV
  local interface = interface_id()
  local link = "user0:" .. (interface and tostring(interface.value) or "?")
  local raw = tvb:raw()
  local infos = {}
  if #raw >= 4 and raw:byte(1) == 0x7E and raw:byte(2) == 0x01 then
    infos[1] = dissect_frame(tvb, pinfo, tree, reply, link, pinfo.number .. ":0", interface == nil)
  else
    tree:add(signframe, tvb()):add(F.outside, tvb())
    infos[1] = "bytes outside a frame"
  end
  set_columns(pinfo, infos)
  return tvb:len()
end

local function tcp_reply(pinfo, stream)
  if pinfo.dst_port == signframe_port then return false end
  if pinfo.src_port == signframe_port then return true end
  local from = tostring(pinfo.src) .. ":" .. pinfo.src_port
  hosts[stream] = hosts[stream] or from
  return hosts[stream] ~= from
end

-- A TCP stream: frames split across segments are gathered, several in one segment
-- taken one after the other; bytes between frames are shown as such.
local function dissect_tcp(tvb, pinfo, tree)
  local raw = tvb:raw()
  local n = #raw
  local from = tostring(pinfo.src) .. ":" .. pinfo.src_port
  local to = tostring(pinfo.dst) .. ":" .. pinfo.dst_port
  local stream = from < to and from .. "-" .. to or to .. "-" .. from
  local reply = tcp_reply(pinfo, stream)
  local infos = {}
  local offset = 1
  while offset <= n do
    if raw:byte(offset) == 0x7E and offset == n then
      pinfo.desegment_offset = offset - 1
      pinfo.desegment_len = DESEGMENT_ONE_MORE_SEGMENT
      break
    end
    if raw:byte(offset) ~= 0x7E or raw:byte(offset + 1) ~= 0x01 then
      local start = string.find(raw, "\126", offset + 1, true) or (n + 1)
      tree:add(signframe, tvb(offset - 1, start - offset)):add(F.outside, tvb(offset - 1, start - offset))
      offset = start
    else
      local close = string.find(raw, "\126", offset + 2, true)
      if not close or close + 1 > n then
        pinfo.desegment_offset = offset - 1
        pinfo.desegment_len = DESEGMENT_ONE_MORE_SEGMENT
        break
      end
      local wire = tvb(offset - 1, close + 2 - offset):tvb()
      infos[#infos + 1] = dissect_frame(wire, pinfo, tree, reply, stream, pinfo.number .. ":" .. offset)
      offset = close + 2
    end
  end
  if #infos > 0 then set_columns(pinfo, infos) end
  return n
end

function signframe.dissector(tvb, pinfo, tree)
  if pinfo.src_port ~= 0 or pinfo.dst_port ~= 0 then return dissect_tcp(tvb, pinfo, tree) end
  return dissect_user0(tvb, pinfo, tree)
end

local function heuristic(tvb, pinfo, tree)
  if tvb:len() < 2 or tvb(0, 2):uint() ~= 0x7E01 then return false end
  pinfo.conversation = signframe
  dissect_tcp(tvb, pinfo, tree)
  return true
end

function signframe.init()
  requests = {}
  hosts = {}
  repaired = 0
end

DissectorTable.get("tcp.port"):add(signframe_port, signframe)
signframe:register_heuristic("tcp", heuristic)
DissectorTable.get("wtap_encap"):add(wtap.USER0, signframe)
)lua";

}  // namespace

std::string SignframeLua(std::string_view version)
{
    std::ostringstream out;
    out << kHead;
    // The version lands in a Lua comment line, so it is written unquoted; a newline in it would
    // end that comment early.
    out << "-- The sign tools " << version << ".\n";
    // Several layouts can share a prefix and field key. The Lua field table declares each key
    // once, so later duplicates are skipped here, while every layout below still refers to that
    // one declaration through F[key].
    std::set<std::string> declared;
    for (const DataLayout& layout : protocol::DataLayouts()) {
        for (const DataField& field : layout.fields) {
            // The key joins the layout's prefix and the field key: prefix "time" and key "hour"
            // give F["time.hour"] with the abbreviation "signframe.time.hour".
            const std::string key = std::string(layout.prefix) + "." + std::string(field.key);
            if (!declared.insert(key).second) continue;
            out << "F[" << Quoted(key) << "] = " << ProtoFieldOf(field, "signframe." + key) << "\n";
        }
    }
    out << "\nlocal command_names = {\n";
    for (const protocol::CommandName& name : protocol::CommandNames())
        out << "  " << name.letters << " = " << Quoted(name.name) << ",\n";
    out << "}\n\nlocal layouts = {\n";
    for (const DataLayout& layout : protocol::DataLayouts()) {
        // The body's pick_layout matches command and side. It returns the first layout whose first
        // list holds the data's first byte (for a reply, that byte is the status). Failing that,
        // it returns the earliest layout with an empty list, so the order of same-command layouts
        // decides the fallback.
        out << "  { command = " << Quoted(layout.command)
            << ", reply = " << (layout.side == protocol::FrameSide::Reply ? "true" : "false")
            << ", first = {";
        // Bytes are printed as decimal integers, e.g. 0x41 becomes 65, to compare with the body's
        // range:uint() of that byte.
        for (std::uint8_t value : layout.firstBytes) out << static_cast<int>(value) << ", ";
        out << "}, fields = {\n";
        for (const DataField& field : layout.fields) {
            const std::string key = std::string(layout.prefix) + "." + std::string(field.key);
            // The key here is the bare field key, not prefixed. add_data_fields stores each
            // integer's value under it, so a later field of width -2 can name it in from and take
            // that value as its width. Width -1 takes the rest of the data, and a field that would
            // run past the data's end stops decoding of the rest.
            out << "    { field = F[" << Quoted(key) << "], key = " << Quoted(field.key)
                << ", width = " << field.width << ", kind = " << Quoted(FieldKind(field));
            // Only fields with widthFrom get a from entry; without one, a width -2 field reads as
            // width 0 and adds nothing.
            if (!field.widthFrom.empty()) out << ", from = " << Quoted(field.widthFrom);
            out << " },\n";
        }
        out << "  } },\n";
    }
    out << "}\n";
    // The body registers the dissector on TCP port 2015, as a TCP heuristic for segments starting
    // 7E 01, and for USER0 captures. On TCP a segment counts as a reply when it is sent from port
    // 2015. Between other ports, a segment is a reply when its sender is not the side that sent
    // the stream's first segment seen.
    out << kBody;
    return out.str();
}

}  // namespace dissector

#!/usr/bin/env bash
# Turns what the generators drew for the desktop into files a browser shows:
# the same pixels, as PNG (with real alpha where the desktop keys out a
# colour) or WebP, the same WAVE data, the victory clip as WebM, the help
# files as pages. Every tool is asked for bit-exact, metadata-free output,
# so the same build writes the same bytes.
#
#   make-web-assets.sh <build folder> <source folder> <output folder>
set -euo pipefail
build=$1
source=$2
out=$3

art=$build/resources/art
info=$build/tools/infoart/art
hs=$build/tools/hsart/art
pictures=$build/tools/picgen/pictures
sounds=$build/media/sounds
video=$build/tools/videogen
here=$source/web/assets

# ImageMagick's convert, never a stand-in found earlier on PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rm -rf "$out"
mkdir -p "$out/art" "$out/pictures" "$out/sounds" "$out/video" "$out/help"

png() { # <in> <out.png> [convert options...]
  local in=$1 target=$2
  shift 2
  "$convert" "$in" "$@" -strip -define png:exclude-chunks=date,time,tIME -define png:compression-level=9 "PNG32:$target.tmp"
  mv "$target.tmp" "$target"
}

webp() { # <in> <out.webp> <quality>
  "$convert" "$1" -strip "PNG24:$tmp/in.png"
  cwebp -quiet -metadata none -q "$3" -m 6 -sharp_yuv "$tmp/in.png" -o "$2"
}

# The main window's background and the other windows' backgrounds: quality
# 75 keeps the gold and the grain of the wood (looked at side by side with
# the desktop's bitmaps) at two thirds of the bytes of 85.
for pair in "$art/Image1:art/Image1" "$info/InfoBackground:art/InfoBackground" "$hs/Highscore:art/Highscore"; do
  from=${pair%%:*}
  to=${pair#*:}
  webp "$from.bmp" "$out/$to.webp" 75
  webp "$from@2x.bmp" "$out/$to@2x.webp" 75
done

# The colour a transparent picture of the desktop leaves out: its bottom-left
# pixel's, matched exactly.
key() { # <in.bmp>
  local bottom
  bottom=$(("$("$convert" "$1" -format '%h' info:)" - 1))
  "$convert" "$1" -format "%[pixel:p{0,$bottom}]" info:
}

# The gems, in colour-code order; the desktop leaves out the colour of the
# bottom-left pixel (black), the browser gets it as alpha.
i=1
for gem in AQUA BLAU GELB GRAU GRUEN ROT VIOLETT; do
  for suffix in "" "@2x"; do
    png "$art/$gem$suffix.bmp" "$tmp/gem.png" -alpha set -transparent "$(key "$art/$gem$suffix.bmp")"
    cwebp -quiet -metadata none -lossless -z 9 "$tmp/gem.png" -o "$out/art/gem-$i$suffix.webp"
  done
  i=$((i + 1))
done

# The info window's link pictures, German and English: quality 85 looks the
# same as the bitmap side by side at twice the size, at 60 % of the bytes of
# a lossless picture. The team's logo is keyed like the gems (magenta), the
# others are opaque.
for name in InfoLink1 InfoLink2 InfoLink3 InfoLink1En InfoLink2En; do
  for suffix in "" "@2x"; do
    keyed=()
    [ "$name" = InfoLink3 ] && keyed=(-alpha set -transparent "$(key "$info/$name$suffix.bmp")")
    "$convert" "$info/$name$suffix.bmp" "${keyed[@]}" -strip "PNG32:$tmp/in.png"
    cwebp -quiet -metadata none -q 85 -m 6 -sharp_yuv "$tmp/in.png" -o "$out/art/$name$suffix.webp"
  done
done

# Icons: drawn at each size, not scaled.
for size in 32 192 512; do
  cp "$art/chromalia-$size.png" "$out/art/icon-$size.png"
done

# The thirty reward pictures, and each as the main window's thumbnail shows
# it on a 1x screen (fitted to 249 x 249, a third of the bytes); a 2x screen
# takes the full picture there, which is about twice that size.
mkdir -p "$out/pictures/small"
for n in $(seq 1 30); do
  webp "$pictures/$(printf 'TA%03d' "$n").bmp" "$out/pictures/$n.webp" 80
  "$convert" "$pictures/$(printf 'TA%03d' "$n").bmp" -strip -filter Lanczos -resize '249x249' "PNG24:$tmp/small.png"
  cwebp -quiet -metadata none -q 80 -m 6 -sharp_yuv "$tmp/small.png" -o "$out/pictures/small/$n.webp"
done

# The program's six sounds and the library's three, byte for byte.
for name in SELECT UNDO CHANGE COLORS FEHLER VERGEIGT Highscore Intro Foto; do
  cp "$sounds/$name.wav" "$out/sounds/$name.wav"
done

# The victory clip: VP8 and Vorbis in WebM, one thread and bit-exact flags so
# that the encoders and the muxer write the same bytes every time; the still
# for calm mode is the title frame near the end.
for pair in "victory:de" "victory_en:en"; do
  from=$video/${pair%%:*}.avi
  lang=${pair#*:}
  ffmpeg -nostdin -v error -y -threads 1 -i "$from" \
    -map 0:v:0 -map 0:a:0 -c:v libvpx -threads 1 -deadline good -cpu-used 0 -b:v 0 -crf 8 -auto-alt-ref 0 \
    -pix_fmt yuv420p -c:a libvorbis -q:a 5 -ar 44100 \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
    -f webm "$out/video/victory-$lang.webm"
  ffmpeg -nostdin -v error -y -threads 1 -ss 10 -i "$from" -frames:v 1 -f image2 -c:v png "$tmp/still.png"
  "$convert" "$tmp/still.png" -strip -quality 90 -sampling-factor 1x1 "$out/video/victory-$lang.jpg"
done

# The help files as pages, with their stylesheet.
python3 "$here/helphtml.py" "$source/resources/help/Chromalia.hlp" de help.css "$out/help/de.html"
python3 "$here/helphtml.py" "$source/resources/help/Chromalia.en.hlp" en help.css "$out/help/en.html"
cp "$here/help.css" "$out/help/help.css"

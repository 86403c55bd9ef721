// The kinds of verification document a business can upload, in display order, and where a file
// of each kind is stored.
import type { DocumentType } from '../backend';

/** One kind of verification document; each kind holds one file at a time. */
export interface DocumentKind {
  id: DocumentType;
  name: string;
  description: string;
  /** Icon of the card: a document, or a picture for photos. */
  icon: 'document' | 'picture';
  /** What the operating system's chooser offers; the content itself is not examined. */
  accept: string;
  required: boolean;
}

const FILES = '.pdf,.jpg,.jpeg,.png';

export const VERIFICATION_DOCUMENT_KINDS: readonly DocumentKind[] = [
  {
    id: 'rnc',
    name: 'RNC / Registro Mercantil',
    description: 'Documento oficial de registro (DGII / Cámara de Comercio)',
    icon: 'document',
    accept: FILES,
    required: true,
  },
  {
    id: 'cedula_front',
    name: 'Cédula (Frente)',
    description: 'Foto frontal de la cédula de identidad',
    icon: 'document',
    accept: FILES,
    required: true,
  },
  {
    id: 'cedula_back',
    name: 'Cédula (Dorso)',
    description: 'Foto trasera de la cédula de identidad',
    icon: 'document',
    accept: FILES,
    required: true,
  },
  {
    id: 'photo',
    name: 'Foto del Negocio',
    description: 'Fachada o interior, o foto de perfil',
    icon: 'picture',
    accept: '.jpg,.jpeg,.png,.webp',
    required: false,
  },
];

/** The bucket of verification documents. */
export const DOCUMENTS_BUCKET = 'documents';

/** Largest file the storage service takes: its hosted default, 50 MB. */
export const MAX_DOCUMENT_BYTES = 50 * 1024 * 1024;

/** Shown after "Error al subir: " for a file over MAX_DOCUMENT_BYTES. */
export const TOO_LARGE_MESSAGE = 'El archivo supera el tamaño máximo de 50 MB.';

/** The text after a file name's last "."; the whole name when it has none. */
export function fileExtension(fileName: string): string {
  const dot = fileName.lastIndexOf('.');
  return dot < 0 ? fileName : fileName.slice(dot + 1);
}

/** Business id / kind / upload time in milliseconds "." extension. */
export function documentStoragePath(
  businessId: string,
  kind: DocumentType,
  uploadedAtMs: number,
  fileName: string,
): string {
  return `${businessId}/${kind}/${uploadedAtMs}.${fileExtension(fileName)}`;
}

import type { SupplierType } from '../backend';

/** The kinds of supplier company, in drop-down order: the stored value and the label shown. */
export const SUPPLIER_BUSINESS_TYPES: readonly { value: SupplierType; label: string }[] = [
  { value: 'almacen_mayorista', label: 'Almacén / Mayorista' },
  { value: 'distribuidor', label: 'Distribuidor' },
  { value: 'fabricante', label: 'Fabricante' },
  { value: 'importador', label: 'Importador' },
  { value: 'servicios', label: 'Proveedor de Servicios' },
  { value: 'otro', label: 'Otro' },
];
